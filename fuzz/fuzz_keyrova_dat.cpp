// Keyrova.dat: the typed-value reader, the settings it fills, and writing them back.
#include "fuzz/fuzz_support.h"
#include "records/settings_file.h"
#include "records/value_file.h"

using namespace keyrova::records;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = keyrova::fuzz::inputBytes(data, size);

    // Every value the reader accepts, through every conversion a field may ask for.
    ValueReader reader(bytes);
    StoredValue value;
    while (reader.next(value)) {
        (void)value.toInt16();
        (void)value.toInt32();
        (void)value.toSingle();
        (void)value.toDouble();
        (void)value.toBool();
        (void)value.toString();
    }

    // The settings filled as the program fills them, and written back.
    std::vector<std::int32_t> positions;
    SettingsData settings;
    distributeKeyrovaValues(decodeValues(bytes, KeyrovaValueCount, &positions), settings);
    (void)encodeValues(buildKeyrovaValues(settings, KeyrovaForm::Save));
    return 0;
}
