// bare_core_app: a QCoreApplication made and left at once, built with the
// same compiler, flags and Qt as `zorvel`, so zorvel_cli.sh can tell the
// command's own time from what starting any Qt program costs.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bare_core_app"));
    return 0;
}
