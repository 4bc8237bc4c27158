// The script layer without a window: each line kind, the CR LF join, and
// the program's own window tables rendered from texts given by control name,
// as a window hands them over when its button is pressed.

#include <QTest>

#include <map>
#include <string>

#include "base/strings.h"
#include "script/rows.h"
#include "support/compare.h"
#include "support/expected.h"
#include "support/forms.h"
#include "widgets/formrow.h"
#include "windows/formtables.h"

using namespace kestrune;
using namespace kestrune::script;

// Qt Test keeps the values of a data table by their metatype, so each own type used in addColumn
// and QFETCH below is declared here. The macro has to stand outside every namespace and before the
// first use of the type.
Q_DECLARE_METATYPE(kestrune::FormRow)
Q_DECLARE_METATYPE(kestrune::script::KeySource)
Q_DECLARE_METATYPE(const kestrune::FormTable *)
Q_DECLARE_METATYPE(std::span<const kestrune::FormRow>)

namespace {

// Turns the layer's UTF-16 text into a QString, so that a failed QCOMPARE can print both sides
// readably.
QString q(const Text &t)
{
    return QString::fromStdU16String(t);
}

// What the window's controls show, by object name. A control not listed
// shows nothing.
using Shown = std::map<std::string, std::u16string, std::less<>>;

// The function returned holds a reference to the map, and the views it gives point into the map's
// strings. The map must therefore outlive both and stay unchanged meanwhile, so callers pass a
// named local and not a temporary.
TextOf textsOf(const Shown &shown)
{
    return [&shown](std::string_view name) -> TextView {
        // The map's std::less<> lets find() take the string_view as it is, without building a
        // std::string for each lookup.
        const auto found = shown.find(name);
        // An unknown name is no error here: it reads as empty text. A row that names the wrong
        // control therefore shows up as a gap in the written line, not as a failed lookup.
        return found == shown.end() ? TextView() : TextView(found->second);
    };
}

// What a window built from these rows shows: each label its caption, each
// field the text value() gives for its name (nothing for no text).
Shown shownBy(std::span<const FormRow> rows, const std::function<std::u16string(std::string_view field)> &value)
{
    Shown shown;
    // Assignment through operator[] means that when a name occurs twice, the later one wins;
    // within a row, the fields come after the labels.
    for (const FormRow &row : rows) {
        // The counts bound the loops, not the size of the arrays, so slots a row doesn't use never
        // enter the map under an empty or stale name.
        for (int i = 0; i < row.labelCount(); ++i)
            shown[std::string(row.labels[std::size_t(i)].place.name)] = row.labels[std::size_t(i)].caption;
        for (int i = 0; i < row.fieldCount(); ++i) {
            const std::string_view name = row.fields[std::size_t(i)].place.name;
            shown[std::string(name)] = value(name);
        }
    }
    return shown;
}

// "Text12" -> 12.
int fieldNumber(std::string_view name)
{
    // Drops the first four characters and reads the rest as a number. Where no number is left,
    // toInt() gives 0, so such a field would show "v0".
    return QString::fromLatin1(name.data(), qsizetype(name.size())).mid(4).toInt();
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. A test without one runs once.
class ScriptText : public QObject
{
    Q_OBJECT
private slots:
    // Each kind of line from the texts of its controls. A program-held key
    // stays what the program holds whatever its label shows; a caption-held
    // key is what the label shows when the line is written.
    void lineKinds_data()
    {
        // The values streamed into each row below must follow the order and types of these
        // columns. A plain literal goes into a QString column as UTF-8, which the Cyrillic and
        // Chinese row relies on.
        QTest::addColumn<FormRow>("row");
        QTest::addColumn<KeySource>("keys");
        QTest::addColumn<QString>("expected");
        const auto program = KeySource::Program;
        const auto captions = KeySource::Captions;

        const FormRow itemHead = head(0, {"Label1", u"[ITEMDEF "}, {"Text1", 1080, 1095}, {"Label2", u"]", 2160});
        QTest::newRow("head") << itemHead << program << "[ITEMDEF i_sword]";
        // The caption has two spaces after CHARDEF and the last argument has one. With
        // program-held keys the single space must come out, which proves that the argument
        // overrides the caption.
        const FormRow charHead =
            head(0, {"Label1", u"[CHARDEF  "}, {"Text1", 1080, 2415}, {"Label2", u"]", 3480}, u"[CHARDEF ");
        QTest::newRow("head, the program's own opening") << charHead << program << "[CHARDEF i_sword]";
        QTest::newRow("head, captions read") << itemHead << captions << "<[ITEMDEF >i_sword<]>";

        // Text3 shows two leading spaces, one trailing space and characters that also serve as
        // delimiters; all of them must reach the line.
        const FormRow name = key(720, {"Label3", u"NAME="}, {"Text3", 1080, 1095});
        QTest::newRow("key, nothing trimmed or escaped") << name << program << "NAME=  a]=b}\" ";
        // Text4 shows nothing, so the line ends right after the key: an empty field doesn't drop
        // the line.
        const FormRow resources = key(1080, {"Label5", u"RESOURCES="}, {"Text4", 1080, 1215}, u"RESOURCE=");
        QTest::newRow("key, the program's own key") << resources << program << "RESOURCE=";
        QTest::newRow("key, caption read") << resources << captions << "<RESOURCES=>";

        const FormRow create = fixed(5280, {"Label17", u"ON=@Create", 1320}, u"ON=@CREATE");
        QTest::newRow("fixed, the program's own text") << create << program << "ON=@CREATE";
        QTest::newRow("fixed, caption read") << create << captions << "<ON=@Create>";

        // A value row has no label to read, so the key source makes no difference to it.
        QTest::newRow("value, as typed") << value(6600, {"Text12", 0, 5055}) << captions << "SRC.SAY Привет 世界";
        // Text9 isn't among the controls shown, so its text is empty and so is the line.
        QTest::newRow("value, empty") << value(1320, {"Text9", 0, 2415}) << captions << "";

        // Text7 isn't shown either. The space between the two values is written all the same,
        // giving "30 }" and not "30}".
        const FormRow hitpoints = range(2160, {"Label8", u"HITPOINTS={"}, {"Text6", 1080, 375}, {"Text7", 1560, 375},
                                    {"Label9", u"}", 1920});
        QTest::newRow("range") << hitpoints << program << "HITPOINTS={30 }";
        QTest::newRow("range, captions read") << hitpoints << captions << "<HITPOINTS={>30 <}>";

        // Label12 shows "<,>", yet a bare comma is expected even with captions read. Text11 shows
        // nothing, so the line ends with that comma.
        const FormRow can = pair(3480, {"Label11", u"CAN="}, {"Text10", 600, 1335}, {"Label12", u",", 1920},
                             {"Text11", 2160, 1335});
        QTest::newRow("pair: the comma label is not read") << can << captions << "<CAN=>MT_WALK,";

        // The key comes from a field here: Text25 shows "PARRYING={". The fields are written in
        // the order the row gives them, 25, 26, 23, not by number, with a space before each of the
        // two values.
        const FormRow parrying = skill(7200, {"Text25", 0, 1335, u"PARRYING={"}, {"Text26", 1560, 855, u"15.0"},
                                   {"Text23", 2640, 855, u"30.0"}, {"Label26", u"}", 3480}, u"First skill");
        QTest::newRow("skill, fields in output order") << parrying << program << "PARRYING={ 15.0 30.0}";
    }
    void lineKinds()
    {
        QFETCH(FormRow, row);
        QFETCH(KeySource, keys);
        QFETCH(QString, expected);
        // Every label shows its caption in angle brackets, so a caption that
        // is read shows where it lands.
        Shown shown{{"Text1", u"i_sword"},  {"Text3", u"  a]=b}\" "}, {"Text4", u""},
                    {"Text6", u"30"},       {"Text10", u"MT_WALK"},    {"Text25", u"PARRYING={"},
                    {"Text26", u"15.0"},    {"Text23", u"30.0"}, {"Text12", u"SRC.SAY Привет 世界"}};
        // Added per row, since the label names differ from row to row, while the one set of field
        // texts above serves all of them.
        for (int i = 0; i < row.labelCount(); ++i) {
            const RowLabel &label = row.labels[std::size_t(i)];
            shown[std::string(label.place.name)] = u"<" + std::u16string(label.caption) + u">";
        }
        QCOMPARE(q(line(row.line, keys, textsOf(shown))), expected);
    }

    // Each item window's table, every field TextN holding "vN": the lines
    // that window writes, each value in its place.
    void itemWindowTables_data()
    {
        QTest::addColumn<const FormTable *>("table");
        QTest::addColumn<QStringList>("lines");
        // The qualification is needed: inside this class the bare name means the test slot
        // itemWindowTables(), not the program's list.
        for (const FormTable *table : kestrune::itemWindowTables)
            QTest::newRow(qPrintable(qstr(identity(table->id).caption))) << table << expected::itemLines(table->id);
    }
    void itemWindowTables()
    {
        QFETCH(const FormTable *, table);
        QFETCH(QStringList, lines);
        // Without this check, a window added to the program but not to the expected lines would
        // fail with a puzzling text difference.
        QVERIFY2(!lines.isEmpty(), qPrintable(qstr(identity(table->id).name)
                                              + " is an item window, and support/expected.cpp has no lines for it"));
        // Guards front() below, which needs at least one part, and makes sure there is no second
        // part that would go unchecked.
        QCOMPARE(table->parts.size(), std::size_t(1));
        const std::span<const FormRow> rows = table->parts.front().rows;
        // A text of its own for each field number exposes swapped fields: were Text3 written where
        // Text4 belongs, "v3" would stand in place of "v4".
        const Shown shown = shownBy(rows, [](std::string_view field) {
            return u"v" + QString::number(fieldNumber(field)).toStdU16String();
        });
        const QString written = q(writeRows(rows, table->keys, textsOf(shown)));
        COMPARE_TEXT(written, expected::fillIn(lines, [](int n) { return QStringLiteral("v%1").arg(n); }),
                     "tests/support/expected.cpp (itemWindowLines), each field TextN showing vN");
    }

    // The Humans & Animals window's parts and the Advanced window's blocks,
    // each the program's part against the tests' of the same button
    // (support/forms.cpp): with every field showing its first text, and
    // with every field TextN showing "vN", so each value is in its place.
    void partTables_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<std::span<const FormRow>>("rows");
        QTest::addColumn<KeySource>("keys");
        QTest::addColumn<QString>("button");
        for (const FormTable *table : {&characterTable, &advancedTable})
            for (const FormPart &part : table->parts) {
                const QString button = qstr(part.button.name);
                // The source text does two jobs: it names the form in failure messages, and its
                // first letter picks the form in partTables().
                QTest::newRow(qPrintable(windowName(table->id) + ' ' + button))
                    << (table == &characterTable ? "characterForm()" : "advancedForm()") << part.rows << table->keys
                    << button;
            }
    }
    void partTables()
    {
        QFETCH(QString, source);
        QFETCH(std::span<const FormRow>, rows);
        QFETCH(KeySource, keys);
        QFETCH(QString, button);
        const QString where = QStringLiteral("%1, %2").arg(QString::fromLatin1(expected::formsFile), source);
        // Depends on the two source texts above starting with different letters: 'c' takes the
        // character form, anything else the advanced one.
        const expected::Form &form = source.startsWith(u'c') ? expected::characterForm() : expected::advancedForm();
        const expected::FormPart *part = form.part(button);
        // Ends the test when the button has no counterpart, before the null part is used below.
        QVERIFY2(part, qPrintable(QStringLiteral("%1 writes rows, and %2 has no part of that button").arg(button, where)));

        std::map<std::string_view, std::u16string> initial;
        for (const FormRow &row : rows)
            for (int i = 0; i < row.fieldCount(); ++i)
                initial[row.fields[std::size_t(i)].place.name] = std::u16string(row.fields[std::size_t(i)].initial);
        // at() would throw for an unknown name, but the map was filled from these same rows, so
        // every field asked for is in it.
        const Shown fresh = shownBy(rows, [&initial](std::string_view field) { return initial.at(field); });
        COMPARE_TEXT(q(writeRows(rows, keys, textsOf(fresh))), part->fresh(),
                     QStringLiteral("%1, part %2, each field its first text").arg(where, part->name));

        // The first texts alone can't tell apart two fields that start out the same, for example
        // both empty; numbered texts can.
        const Shown numbered = shownBy(rows, [](std::string_view field) {
            return u"v" + QString::number(fieldNumber(field)).toStdU16String();
        });
        COMPARE_TEXT(q(writeRows(rows, keys, textsOf(numbered))),
                     part->written([](int n) { return QStringLiteral("v%1").arg(n); }),
                     QStringLiteral("%1, part %2, each field TextN showing vN").arg(where, part->name));
    }

    // Every part of the tests' forms is a part of the program's.
    void everyPartOfTheFormsIsTheProgramsToo()
    {
        // The other direction of partTables(), which starts from the program's parts and so would
        // never notice one that only the tests have.
        QStringList programs, tests;
        for (const FormTable *table : {&characterTable, &advancedTable})
            for (const FormPart &part : table->parts)
                programs << windowName(table->id) + ' ' + qstr(part.button.name);
        // The window names written out here must match what windowName() gives for the two tables,
        // or every part would count as missing.
        for (const expected::FormPart &part : expected::characterForm().parts)
            tests << "Form9 " + part.button.name;
        for (const expected::FormPart &part : expected::advancedForm().parts)
            tests << "Form7 " + part.button.name;
        // Collected first and checked once, so a single failure names all the missing parts.
        QStringList missing;
        for (const QString &t : std::as_const(tests))
            if (!programs.contains(t))
                missing << t;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 has parts the program does not write: %2")
                                                   .arg(QString::fromLatin1(expected::formsFile), missing.join(", "))));
    }

    void joinPutsCrLfBetweenLinesOnly_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"ID="} << "ID=";
        QTest::newRow("two") << QStringList{"ID=", "NAME="} << "ID=\r\nNAME=";
        QTest::newRow("last empty") << QStringList{"ON=@EQUIP", ""} << "ON=@EQUIP\r\n";
        // Three lines have two gaps between them, hence two CR LF pairs and none at the end.
        QTest::newRow("all empty") << QStringList{"", "", ""} << "\r\n\r\n";
    }
    void joinPutsCrLfBetweenLinesOnly()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        std::vector<std::u16string> held;
        for (const QString &l : lines)
            held.push_back(l.toStdU16String());
        // Made only once held is complete: the views point into its strings, and a push_back that
        // reallocates would leave them dangling.
        const std::vector<TextView> views(held.begin(), held.end());
        QCOMPARE(q(join(views)), expected);
    }
};

// Runs the tests without creating an application object, so nothing in this class may need widgets
// or an event loop.
QTEST_APPLESS_MAIN(ScriptText)
#include "tst_script.moc"
