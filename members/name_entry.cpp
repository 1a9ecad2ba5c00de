/*
 * Applies the rules for typing, confirming and abandoning a member's name. activate must run
 * first: it settles the slot and remembers the name that cancel and closeBox can restore.
 * textChanged writes each edit straight into the settings, so ok only has to confirm what is
 * stored. userNo_ is a reference, so moving back to the previous member also changes the caller's
 * number.
 */
#include "members/name_entry.h"

#include "platform/cp932.h"

namespace keyrova::members {

namespace {

bool isBlank(QChar c)
{
    // U+3000 is the full-width space that Japanese input methods type.
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    return text.mid(i);
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

// Characters the settings file cannot hold would turn into "?", so they are not taken.
QString storableOnly(const QString &text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, since its halves alone are not valid text.
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, length);
        if (platform::fitsCp932(piece))
            kept += piece;
        i += length - 1;
    }
    return kept;
}

} // namespace

void NameEntry::showNoNameMessage(platform::MessageBoxes &messages, QWidget *parent)
{
    messages.show({ QStringLiteral("お名前が入力されていません。") + QStringLiteral("\r\n "),
                      NameTitle, platform::Buttons::Ok, platform::Icon::None },
        parent);
}

NameEntry::NameEntry(
    records::SettingsData &data, std::int16_t &userNo, int prevUserNo, bool firstRun)
    : data_(data)
    , userNo_(userNo)
    , prevUserNo_(prevUserNo)
    , firstRun_(firstRun)
{
}

void NameEntry::activate()
{
    if (firstRun_)
        userNo_ = 0;
    rememberedName_ = data_.UserName[userNo_];
    boxText_ = data_.UserName[userNo_];
    // A speed of 0 marks a slot without settings yet; a slot with a speed keeps its sound mode
    // too.
    if (data_.FingerSpeed[userNo_] == 0) {
        data_.FingerSpeed[userNo_] = 60;
        data_.SoundMode[userNo_] = 0;
    }
}

QString NameEntry::textChanged(const QString &typed)
{
    // Leading blanks go before the cut, so they do not use up the 8 places. Trailing blanks stay
    // in the box but not in the settings: after "Ab " the box keeps the space, ready for a next
    // word, while "Ab" is stored.
    boxText_ = withoutLeadingBlanks(storableOnly(typed)).left(MaxNameLength);
    data_.UserName[userNo_] = withoutTrailingBlanks(boxText_);
    return boxText_;
}

NameEntry::Outcome NameEntry::ok(platform::MessageBoxes &messages, QWidget *parent)
{
    const QString name = data_.UserName[userNo_];
    if (name.isEmpty()) {
        showNoNameMessage(messages, parent);
        return Outcome::Stay;
    }
    const platform::Answer answer
        = messages.show({ QStringLiteral("利用登録されるお名前は、") + QStringLiteral("\r\n\r")
                                + name + QStringLiteral(" さんでよろしいでしょうか？"),
                            NameTitle, platform::Buttons::OkCancel, platform::Icon::None },
            parent);
    data_.UserEntered[userNo_] = answer == platform::Answer::Ok;
    return answer == platform::Answer::Ok ? Outcome::Close : Outcome::Stay;
}

NameEntry::Outcome NameEntry::cancel(const QString &boxText)
{
    if (firstRun_)
        return Outcome::EndProgram;
    // A remembered name fills the box again, so the dialog closes only after the box has been
    // emptied.
    if (!boxText.isEmpty()) {
        boxText_ = rememberedName_;
        data_.UserName[userNo_] = withoutTrailingBlanks(rememberedName_);
        return Outcome::Stay;
    }
    // The name is cleared before userNo_ moves, since userNo_ selects the slot.
    data_.UserName[userNo_].clear();
    userNo_ = prevUserNo_;
    return Outcome::Close;
}

NameEntry::Outcome NameEntry::closeBox(platform::MessageBoxes &messages, QWidget *parent)
{
    if (firstRun_) {
        if (data_.UserName[userNo_].isEmpty()) {
            showNoNameMessage(messages, parent);
            return Outcome::Stay;
        }
        data_.UserEntered[userNo_] = true;
        return Outcome::Close;
    }
    // With the member unchanged, the typed name stays stored.
    if (userNo_ != prevUserNo_) {
        data_.UserName[userNo_] = rememberedName_;
        userNo_ = prevUserNo_;
    }
    return Outcome::Close;
}

} // namespace keyrova::members
