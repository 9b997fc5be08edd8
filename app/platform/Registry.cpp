#include "platform/Registry.h"

namespace brindle {

namespace {

// No Linux desktop keeps the settings registry the system-information button reads, so every key
// is missing and the button says the tool is unavailable. The port stays so that a desktop that
// keeps one needs only its own Registry (see SysInfoPath).
class NoRegistry : public Registry {
  public:
    long OpenKey(std::uint32_t, const std::string&, std::uint32_t, Key& key) override {
        key = 0;
        return kKeyNotFound;
    }
    long QueryValue(Key, const std::string&, std::uint32_t& type, std::uint8_t*,
                    std::uint32_t& length) override {
        type = 0;
        length = 0;
        return kKeyNotFound;
    }
    long CloseKey(Key) override { return 0; }
};

}  // namespace

Registry& SystemRegistry() {
    static NoRegistry none;
    return none;
}

}  // namespace brindle
