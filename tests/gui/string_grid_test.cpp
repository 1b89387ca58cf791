#include <QtTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "string_grid_test.moc"
