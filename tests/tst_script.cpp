// The script layer without a window: each line kind, the CR LF join, and
// the program's own window tables written from texts given by control name.

#include <QTest>

#include <map>
#include <string>

#include "script/rows.h"

using namespace kestrune::script;

Q_DECLARE_METATYPE(kestrune::script::Row)
Q_DECLARE_METATYPE(kestrune::script::KeySource)

namespace {

QString q(const Text &t)
{
    return QString::fromStdU16String(t);
}

// What the window's controls show, by object name. A control not listed
// shows nothing.
using Shown = std::map<std::string, std::u16string, std::less<>>;

TextOf textsOf(const Shown &shown)
{
    return [&shown](std::string_view name) -> TextView {
        const auto found = shown.find(name);
        return found == shown.end() ? TextView() : TextView(found->second);
    };
}

} // namespace

class ScriptText : public QObject
{
    Q_OBJECT
private slots:
    // Each kind of line from the texts of its controls. A program-held key
    // stays what the program holds whatever its label shows; a caption-held
    // key is what the label shows when the line is written.
    void lineKinds_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<KeySource>("keys");
        QTest::addColumn<QString>("expected");
        const auto program = KeySource::Program;
        const auto captions = KeySource::Captions;

        const Row itemHead = head(0, {"Label1", u"[ITEMDEF "}, {"Text1", 1080, 1095}, {"Label2", u"]", 2160});
        QTest::newRow("head") << itemHead << program << "[ITEMDEF i_sword]";
        const Row charHead =
            head(0, {"Label1", u"[CHARDEF  "}, {"Text1", 1080, 2415}, {"Label2", u"]", 3480}, u"[CHARDEF ");
        QTest::newRow("head, the program's own opening") << charHead << program << "[CHARDEF i_sword]";
        QTest::newRow("head, captions read") << itemHead << captions << "<[ITEMDEF >i_sword<]>";

        const Row name = key(720, {"Label3", u"NAME="}, {"Text3", 1080, 1095});
        QTest::newRow("key, nothing trimmed or escaped") << name << program << "NAME=  a]=b}\" ";
        const Row resources = key(1080, {"Label5", u"RESOURCES="}, {"Text4", 1080, 1215}, u"RESOURCE=");
        QTest::newRow("key, the program's own key") << resources << program << "RESOURCE=";
        QTest::newRow("key, caption read") << resources << captions << "<RESOURCES=>";

        const Row create = fixed(5280, {"Label17", u"ON=@Create", 1320}, u"ON=@CREATE");
        QTest::newRow("fixed, the program's own text") << create << program << "ON=@CREATE";
        QTest::newRow("fixed, caption read") << create << captions << "<ON=@Create>";

        QTest::newRow("value, as typed") << value(6600, {"Text12", 0, 5055}) << captions << "SRC.SAY Привет 世界";
        QTest::newRow("value, empty") << value(1320, {"Text9", 0, 2415}) << captions << "";

        const Row hitpoints = range(2160, {"Label8", u"HITPOINTS={"}, {"Text6", 1080, 375}, {"Text7", 1560, 375},
                                    {"Label9", u"}", 1920});
        QTest::newRow("range") << hitpoints << program << "HITPOINTS={30 }";
        QTest::newRow("range, captions read") << hitpoints << captions << "<HITPOINTS={>30 <}>";

        const Row can = pair(3480, {"Label11", u"CAN="}, {"Text10", 600, 1335}, {"Label12", u",", 1920},
                             {"Text11", 2160, 1335});
        QTest::newRow("pair: the comma label is not read") << can << captions << "<CAN=>MT_WALK,";

        const Row parrying = skill(7200, {"Text25", 0, 1335, u"PARRYING={"}, {"Text26", 1560, 855, u"15.0"},
                                   {"Text23", 2640, 855, u"30.0"}, {"Label26", u"}", 3480}, u"First skill");
        QTest::newRow("skill, fields in output order") << parrying << program << "PARRYING={ 15.0 30.0}";
    }
    void lineKinds()
    {
        QFETCH(Row, row);
        QFETCH(KeySource, keys);
        QFETCH(QString, expected);
        // Every label shows its caption in angle brackets, so a caption that
        // is read shows where it lands.
        Shown shown{{"Text1", u"i_sword"},  {"Text3", u"  a]=b}\" "}, {"Text4", u""},
                    {"Text6", u"30"},       {"Text10", u"MT_WALK"},    {"Text25", u"PARRYING={"},
                    {"Text26", u"15.0"},    {"Text23", u"30.0"}, {"Text12", u"SRC.SAY Привет 世界"}};
        for (int i = 0; i < row.labelCount(); ++i) {
            const RowLabel &label = row.labels[std::size_t(i)];
            shown[std::string(label.place.name)] = u"<" + std::u16string(label.caption) + u">";
        }
        QCOMPARE(q(line(row, keys, textsOf(shown))), expected);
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
        std::vector<std::u16string> held;
        for (const QString &l : lines)
            held.push_back(l.toStdU16String());
        const std::vector<TextView> views(held.begin(), held.end());
        QCOMPARE(q(join(views)), expected);
    }
};

QTEST_APPLESS_MAIN(ScriptText)
#include "tst_script.moc"
