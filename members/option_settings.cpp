/*
 * Edits one member's sound mode, finger speed and training pattern in place in the shared settings
 * data while a dialog is open. Each class follows the same order: activate picks the member's slot
 * and remembers the stored values, the change calls write new ones, then ok completes them or
 * cancel writes the remembered ones back. activate must come first, since the later calls use the
 * slot it chose. The any-spelling and letter-case switches wait in the dialog's own state until
 * ok.
 */
#include "members/option_settings.h"

#include "lesson/lesson_engine.h"

#include <algorithm>

namespace keyrova::members {

namespace {

int currentMember(const records::SettingsData &data)
{
    return records::memberSlot(data);
}

} // namespace

// --- Key sound and guidance voice ---------------------------------------------------------

SoundSetting::SoundSetting(records::SettingsData &data, bool &trialEndSound)
    : data_(data)
    , trialEndSound_(trialEndSound)
{
}

std::int16_t &SoundSetting::soundMode()
{
    return data_.SoundMode[member_];
}

SoundView SoundSetting::activate(bool soundDeviceFound)
{
    member_ = currentMember(data_);
    rememberedTrialEndSound_ = trialEndSound_;
    rememberedMode_ = soundMode();
    const int mode = rememberedMode_;
    // Takes off the 10 that marks the guidance voice as off: a stored 12 gives option 2 with the
    // voice off, while 13 gives 3, which is out of range and is shown as -1.
    const int option = mode >= GuidanceVoiceOff ? mode - GuidanceVoiceOff : mode;
    return { option >= 0 && option <= 2 ? option : -1, mode < GuidanceVoiceOff, !soundDeviceFound };
}

void SoundSetting::choose(int option)
{
    if (option < 0 || option > 2)
        return;
    // An added 10 is lost here and ok adds it again from the check box: mode 12, then option 1
    // with the box unchecked, gives 1 and finally 11.
    soundMode() = std::int16_t(option);
    trialEndSound_ = option != 2;
}

void SoundSetting::ok(bool guidanceVoiceChecked)
{
    // The tests against 10 keep it from being added or taken off when the mode already agrees with
    // the box: 11 with the box unchecked stays 11.
    std::int16_t &mode = soundMode();
    if (guidanceVoiceChecked && mode >= GuidanceVoiceOff)
        mode = std::int16_t(mode - GuidanceVoiceOff);
    else if (!guidanceVoiceChecked && mode < GuidanceVoiceOff)
        mode = std::int16_t(mode + GuidanceVoiceOff);
}

void SoundSetting::cancel()
{
    trialEndSound_ = rememberedTrialEndSound_;
    soundMode() = rememberedMode_;
}

// --- Finger display speed -----------------------------------------------------------------

QString fingerSpeedLabel(int speed)
{
    return QStringLiteral("約 ") + QString::number(speed) + QStringLiteral(" ストローク／分");
}

FingerSpeedSetting::FingerSpeedSetting(records::SettingsData &data)
    : data_(data)
{
}

int FingerSpeedSetting::activate(bool romajiInput)
{
    member_ = currentMember(data_);
    factor_ = romajiInput ? RomajiFingerFactor : FingerFactor;
    // The raw value is kept for cancel, ahead of any clamping: a stored 150 is shown as 120, and
    // cancel writes 150 back.
    remembered_ = data_.FingerSpeed[member_];
    if (remembered_ <= 0)
        return FingerSpeedDefault; // a damaged value: the speed a new member starts with
    return std::clamp<int>(remembered_, FingerSpeedMin, FingerSpeedMax);
}

int FingerSpeedSetting::change(int speed)
{
    const int kept = std::clamp(speed, FingerSpeedMin, FingerSpeedMax);
    data_.FingerSpeed[member_] = kept;
    // Moving the bar uses the plain factor even in a romaji course; factor_ is applied by ok and
    // cancel.
    return lesson::fingerTimerInterval(kept, FingerFactor);
}

int FingerSpeedSetting::ok(int speed)
{
    const int kept = std::clamp(speed, FingerSpeedMin, FingerSpeedMax);
    data_.FingerSpeed[member_] = kept;
    return lesson::fingerTimerInterval(kept, factor_);
}

int FingerSpeedSetting::cancel()
{
    data_.FingerSpeed[member_] = remembered_;
    return lesson::fingerTimerInterval(remembered_, factor_);
}

// --- Training pattern and display switches ------------------------------------------------

PatternKey patternKey(QChar typed)
{
    if (typed == QLatin1Char('\b'))
        return { true, QChar(), false };
    if (typed == QLatin1Char('F') || typed == QLatin1Char('f'))
        return { true, QLatin1Char('F'), false };
    if (typed == QLatin1Char('S') || typed == QLatin1Char('s'))
        return { true, QLatin1Char('S'), false };
    return { false, QChar(), true };
}

QString patternBoxText(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        const PatternKey key = patternKey(c);
        if (key.accept && !key.put.isNull())
            kept += key.put;
    }
    // The cut follows the filtering, so dropped characters take up no room: ffsxffsff becomes
    // FFSFFSFF and then FFSFFSF.
    return kept.left(MaxPatternLength);
}

// The boxes start as the settings in force: a dialog made afresh shows what OK last kept.
TrainingPatternSetting::TrainingPatternSetting(records::SettingsData &data,
    lesson::LessonEngine &lesson, romaji::RomajiSettings *romaji,
    romaji::RomajiSettingsLocation location)
    : data_(data)
    , lesson_(lesson)
    , romaji_(romaji)
    , location_(std::move(location))
    , member_(currentMember(data))
    , switches_ { data.ShowKanaAndRomaji[member_], lesson.distinguishesLetterCase(),
        memberAnySpelling() }
{
}

bool TrainingPatternSetting::memberAnySpelling() const
{
    return romaji_ != nullptr && romaji_->anySpelling(member_);
}

QString TrainingPatternSetting::activate(const PatternSwitches &switches)
{
    member_ = currentMember(data_);
    rememberedSwitches_ = switches;
    switches_ = switches;
    QString &pattern = data_.TrainingPattern[member_];
    if (pattern.isEmpty())
        pattern = DefaultTrainingPattern;
    // The box shows the member's own display choice, whichever course ran last.
    switches_.showKanaAndRomaji = data_.ShowKanaAndRomaji[member_];
    switches_.anySpelling = memberAnySpelling();
    // The caller's box may differ from the member's switch in force, and cancel must return to the
    // latter.
    rememberedSwitches_.anySpelling = switches_.anySpelling;
    // Taken after the default is filled in but before cleaning: for a stored FxS the box shows FS
    // and cancel restores FxS, while an empty pattern stays FFS even after cancel.
    rememberedPattern_ = pattern;
    rememberedShowBoth_ = data_.ShowKanaAndRomaji[member_];
    const QString box = patternBoxText(pattern);
    if (box != pattern)
        pattern = box; // what the box shows is what OK keeps; Cancel puts the original back
    return box;
}

QString TrainingPatternSetting::textChanged(const QString &text)
{
    const QString kept = patternBoxText(text); // also what a paste brings
    // An emptied box is stored as an empty pattern; the next activate turns it into the default.
    data_.TrainingPattern[member_] = kept;
    lesson_.backToQuestionStart();
    return kept;
}

void TrainingPatternSetting::showKanaAndRomajiClicked(bool checked)
{
    switches_.showKanaAndRomaji = checked;
    // Goes into the settings at once, so cancel has to undo it there as well.
    data_.ShowKanaAndRomaji[member_] = checked;
}

void TrainingPatternSetting::distinguishCaseClicked(bool checked)
{
    switches_.distinguishCase = checked;
}

void TrainingPatternSetting::anySpellingClicked(bool checked)
{
    switches_.anySpelling = checked;
}

void TrainingPatternSetting::ok()
{
    saveFailure_.reset();
    // Compared with the value in force, so an unchanged switch causes no file write.
    if (romaji_ != nullptr && switches_.anySpelling != romaji_->anySpelling(member_)) {
        romaji_->setAnySpelling(member_, switches_.anySpelling);
        const platform::FileStatus saved = romaji_->saveAnySpelling(location_, member_);
        if (!saved.ok())
            saveFailure_ = romaji::saveFailureMessage(saved);
    }
    const QString &pattern = data_.TrainingPattern[member_];
    lesson_.setPatternRestoredAfterReviews(pattern);
    lesson_.setPatternRestoredAtMenuReset(pattern);
    data_.ShowKanaAndRomaji[member_] = switches_.showKanaAndRomaji;
    lesson_.letterCaseChosen(switches_.distinguishCase);
}

void TrainingPatternSetting::cancel()
{
    switches_ = rememberedSwitches_;
    // The remembered box came from the caller; the member's stored choice takes its place.
    switches_.showKanaAndRomaji = rememberedShowBoth_;
    data_.TrainingPattern[member_] = rememberedPattern_;
    data_.ShowKanaAndRomaji[member_] = rememberedShowBoth_;
}

} // namespace keyrova::members
