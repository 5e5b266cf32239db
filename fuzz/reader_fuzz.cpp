// Feeds any bytes to the reader as the content of an sshd2_config, through
// the same code the file path uses. Beyond no crash, hang or leak it checks
// that reading a text twice changes nothing more, since every key's last
// occurrence alone decides its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/reader.h"
#include "document/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    corvale::SettingsRecord once;
    corvale::ApplyConfigText(corvale::DefaultsText(), once);
    corvale::ApplyConfigText(text, once);
    corvale::SettingsRecord twice = once;
    corvale::ApplyConfigText(text, twice);
    if (!(once == twice))
        std::abort();
    return 0;
}
