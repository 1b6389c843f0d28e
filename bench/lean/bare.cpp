// The baseline of the start-up and idle benchmark (scripts/bench-lean.sh):
// the least a Qt Widgets program of the widget's kind does (barewindow.h).
#include "barewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench::BareWindow bare(QStringLiteral("Bare Qt"));
    bare.show();
    return app.exec();
}
