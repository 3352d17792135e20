#pragma once

#include <QStringList>

class AppConfig;

// The verbs of veltrax-cli, one file each; every verb takes its arguments
// (the verb itself left out) and returns the exit status.
namespace Verbs {

int ports(const QStringList &args, AppConfig *config);
int read(const QStringList &args, AppConfig *config);
int write(const QStringList &args, AppConfig *config);
int dump(const QStringList &args, AppConfig *config);
int encode(const QStringList &args, AppConfig *config);
int exportCsv(const QStringList &args, AppConfig *config);
int importCsv(const QStringList &args, AppConfig *config);
int report(const QStringList &args, AppConfig *config);
int jobReport(const QStringList &args, AppConfig *config);
int simulate(const QStringList &args, AppConfig *config);
int diff(const QStringList &args, AppConfig *config);
int station(const QStringList &args, AppConfig *config);
int plans(const QStringList &args, AppConfig *config);
int newDocument(const QStringList &args, AppConfig *config);
int check(const QStringList &args, AppConfig *config);
int radios(const QStringList &args, AppConfig *config);

} // namespace Verbs
