#include <QtTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "spin_edit_test.moc"
