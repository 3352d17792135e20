#pragma once

// The program's name towards the desktop, set once at start: "Veltrax" for
// the user's data and configuration folders, and no display name, so that
// the desktop shows every window title exactly as the language file has it
// (a display name would add " — Veltrax" to each).
namespace ApplicationIdentity {

void apply();

} // namespace ApplicationIdentity
