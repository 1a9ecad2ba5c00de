// \filename.dat: the practice-file list as the settings load it, the course names the
// records show from it, registering a practice file in it, and the file menus built with it.
#include "courses/practice_files.h"
#include "fuzz/fuzz_support.h"
#include "records/progress_graph.h"
#include "records/settings_file.h"
#include "records/value_file.h"

using namespace keyrova;

namespace {

// A Keyrova.dat whose file-menu slots are in use, so that the menus read the list.
QByteArray settingsWithSlotsInUse()
{
    records::SettingsData settings;
    settings.UserMaxNo = 3;
    for (auto &member : settings.FileMenuUsed)
        for (auto &courseSet : member)
            for (auto &menu : courseSet)
                menu.fill(true);
    for (auto &member : settings.FileMenuPath)
        for (auto &courseSet : member)
            for (auto &menu : courseSet)
                menu.fill(QStringLiteral("C:\\mondai\\b-fox.txt"));
    return records::encodeValues(records::buildKeyrovaValues(settings, records::KeyrovaForm::Save));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QByteArray keyrovaDat = settingsWithSlotsInUse();
    keyrova::fuzz::writeScratchFile(QStringLiteral("Keyrova.dat"), keyrovaDat);
    const QByteArray bytes = keyrova::fuzz::inputBytes(data, size);
    keyrova::fuzz::writeScratchFile(QStringLiteral("filename.dat"), bytes);

    const QString folder = keyrova::fuzz::scratchWindowsFolder();
    records::SettingsData settings;
    (void)records::loadAllData(
        { folder, QString(), keyrova::platform::WindowsFamily::Family95 }, settings);

    for (int id : { 999, 1000, 1001, 1002, 1017, 31700, 32700, 32767 })
        (void)records::practiceFileCourseName(settings.FileNameList, id);
    for (int member = 0; member < records::StoredMembers; ++member)
        courses::buildPracticeFileMenus(
            settings, member, [](const courses::FileSlotMenu &, int, const QString &) {});

    // A key made from the list's own last entry, and one that is new.
    const QString last = settings.FileNameList.section(u'\\', -1);
    (void)courses::registerPracticeFile(folder, settings.FileNameList, last);
    (void)courses::registerPracticeFile(
        folder, settings.FileNameList, courses::practiceCourseKey(QStringLiteral("\\amf("), last));
    return 0;
}
