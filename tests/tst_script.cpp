// Script text assembly, without a window: the line shapes and the CR LF join.

#include <QTest>

#include "generators/script.h"

using namespace kestrune::script;

namespace {
QString q(const Text &t)
{
    return QString::fromStdU16String(t);
}
} // namespace

class ScriptText : public QObject
{
    Q_OBJECT
private slots:
    void lineKinds_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("expected");
        QTest::newRow("head") << q(head(u"[ITEMDEF ", u"i_sword", u"]")) << "[ITEMDEF i_sword]";
        QTest::newRow("head, empty value") << q(head(u"[ITEMDEF ", u"", u"]")) << "[ITEMDEF ]";
        QTest::newRow("key keeps spaces") << q(key(u"NAME=", u"  x ")) << "NAME=  x ";
        QTest::newRow("key, nothing escaped") << q(key(u"NAME=", u"a]=b}\"")) << "NAME=a]=b}\"";
        QTest::newRow("fixed") << q(fixed(u"ON=@CREATE")) << "ON=@CREATE";
        QTest::newRow("range") << q(range(u"HITPOINTS={", u"30", u"50", u"}")) << "HITPOINTS={30 50}";
        QTest::newRow("range, low empty") << q(range(u"HITPOINTS={", u"", u"50", u"}")) << "HITPOINTS={ 50}";
        QTest::newRow("range, both empty") << q(range(u"DAMAGE={", u"", u"", u"}")) << "DAMAGE={ }";
        QTest::newRow("pair") << q(pair(u"CAN=", u"MT_WALK", u"MT_RUN")) << "CAN=MT_WALK,MT_RUN";
        QTest::newRow("pair, both empty") << q(pair(u"CAN=", u"", u"")) << "CAN=,";
        QTest::newRow("free, non-Latin") << q(free(u"SRC.SAY Привет 世界")) << "SRC.SAY Привет 世界";
        const TextView three[] = {u"PARRYING={", u"15.0", u"30.0"};
        QTest::newRow("three values") << q(line({}, three, u" ", u"}")) << "PARRYING={ 15.0 30.0}";
    }
    void lineKinds()
    {
        QFETCH(QString, made);
        QFETCH(QString, expected);
        QCOMPARE(made, expected);
    }

    void joinPutsCrLfBetweenLinesOnly_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"ID="} << "ID=";
        QTest::newRow("two") << QStringList{"ID=", "NAME="} << "ID=\r\nNAME=";
        QTest::newRow("last empty") << QStringList{"ON=@EQUIP", ""} << "ON=@EQUIP\r\n";
        QTest::newRow("all empty") << QStringList{"", "", ""} << "\r\n\r\n";
    }
    void joinPutsCrLfBetweenLinesOnly()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        std::vector<Text> texts;
        for (const QString &l : lines)
            texts.push_back(l.toStdU16String());
        QCOMPARE(q(join(texts)), expected);
    }
};

QTEST_APPLESS_MAIN(ScriptText)
#include "tst_script.moc"
