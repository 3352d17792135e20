#pragma once

#include "core/link/Clock.h"
#include "core/link/PortAdapter.h"

#include <memory>

// How the program reaches radios: a port for each cable and the clock that
// paces every session on them. The serial ports on the system clock serve the
// program; tests give ports to simulated radios in memory and a clock they move.
class RadioLinks
{
public:
    virtual ~RadioLinks() = default;

    virtual std::unique_ptr<PortAdapter> createPort() = 0;
    virtual Clock &clock() = 0;

    // The system's serial ports on the system clock.
    static RadioLinks &serial();
};
