/*
 * Supplies the real links: a new serial port adapter per call, owned by the caller, and the one
 * shared system clock.
 */
#include "core/link/RadioLinks.h"

#include "core/link/SerialPortAdapter.h"

namespace {

class SerialLinks final : public RadioLinks
{
public:
    std::unique_ptr<PortAdapter> createPort() override
    {
        return std::make_unique<SerialPortAdapter>();
    }
    Clock &clock() override { return Clock::system(); }
};

} // namespace

RadioLinks &RadioLinks::serial()
{
    static SerialLinks links;
    return links;
}
