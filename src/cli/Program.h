#pragma once

#include <QStringList>

class AppConfig;

namespace Cli {

// The whole command line: the verb the arguments name (the program's own
// name first, as main() has them) run with the configuration, its settings,
// links and clock. Returns the exit status. Each run starts afresh, so that
// a test may run verb after verb in one process.
int run(const QStringList &arguments, AppConfig *config);

} // namespace Cli
