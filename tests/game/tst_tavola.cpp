#include "game/Tavola.h"

#include <QTest>

class TestTavola : public QObject {
    Q_OBJECT
private slots:
    void cellaLibera();
};

void TestTavola::cellaLibera()
{
    Tavola t;
    QCOMPARE(t.CellaLibera(3), qint16(48));
}

QTEST_APPLESS_MAIN(TestTavola)
#include "tst_tavola.moc"
