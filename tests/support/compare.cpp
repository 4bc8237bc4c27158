/*
 * Builds a readable message when two texts, or two lists of strings, are not equal. Both functions
 * return at once on equality, then scan the common beginning for the index of the first difference
 * and cut what they show around it. The empty result is what the macros in compare.h take as a
 * pass.
 */
#include "support/compare.h"

#include <algorithm>

namespace kestrune::test {

namespace {

// What stands around index AT of the text, line breaks made visible.
QString around(const QString &text, qsizetype at, qsizetype context)
{
    // Stopping at 0 keeps the cut inside the text, and from > 0 later tells whether something was
    // left out in front: AT 30 with a context of 24 gives 6, so dots are put before the part.
    const qsizetype from = std::max<qsizetype>(0, at - context);
    QString part = text.mid(from, at - from) + QStringLiteral("|") + text.mid(at, context);
    part.replace(u'\r', QStringLiteral("<CR>"));
    part.replace(u'\n', QStringLiteral("<LF>"));
    part.replace(u'\t', QStringLiteral("<TAB>"));
    return (from > 0 ? QStringLiteral("...") : QString()) + part
           + (at + context < text.size() ? QStringLiteral("...") : QString());
}

} // namespace

QString textDifference(const QString &actual, const QString &expected, const QString &source)
{
    if (actual == expected)
        return {};
    // Where one text is the beginning of the other, the scan stops at the shorter one's end, and
    // nothing follows the | there.
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    const qsizetype line = expected.left(i).count(u'\n') + 1;
    const qsizetype column = i - (expected.lastIndexOf(u'\n', i - 1) + 1) + 1;
    // The last three go in with one call, so a %1 inside a text is not taken for a place to fill.
    return QStringLiteral("the texts differ at line %1, column %2 (character %3; the program's text has %4 "
                          "characters, the expected %5), | marking the place:\n"
                          "   program:  %6\n   expected: %7\n   expected from %8")
        .arg(line)
        .arg(column)
        .arg(i)
        .arg(actual.size())
        .arg(expected.size())
        .arg(around(actual, i, 24), around(expected, i, 24), source);
}

QString listDifference(const QStringList &actual, const QStringList &expected, const QString &source)
{
    if (actual == expected)
        return {};
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    // i is at most the size of either list, so a list that ran out shows (end). With i 3 in a list
    // of 7, entries 1 to 5 are shown, with dots on both sides.
    const auto window = [i](const QStringList &list) {
        const qsizetype from = std::max<qsizetype>(0, i - 2);
        QStringList part = list.mid(from, i - from);
        part << QStringLiteral("| ") + (i < list.size() ? list[i] : QStringLiteral("(end)"));
        part += list.mid(i + 1, 2);
        return (from > 0 ? QStringLiteral("... ") : QString()) + part.join(QStringLiteral(", "))
               + (i + 3 < list.size() ? QStringLiteral(" ...") : QString());
    };
    // Membership ignores position and count, so lists that differ just in order or in repeats
    // leave both of these empty.
    QStringList onlyActual, onlyExpected;
    for (const QString &a : actual)
        if (!expected.contains(a))
            onlyActual << a;
    for (const QString &e : expected)
        if (!actual.contains(e))
            onlyExpected << e;
    QString why = QStringLiteral("the lists differ at entry %1 (the program's has %2, the expected %3):\n"
                                 "   program:  %4\n   expected: %5")
                      .arg(i)
                      .arg(actual.size())
                      .arg(expected.size())
                      .arg(window(actual), window(expected));
    if (!onlyActual.isEmpty())
        why += QStringLiteral("\n   only the program's: ") + onlyActual.join(QStringLiteral(", "));
    if (!onlyExpected.isEmpty())
        why += QStringLiteral("\n   only the expected: ") + onlyExpected.join(QStringLiteral(", "));
    return why + QStringLiteral("\n   expected from ") + source;
}

} // namespace kestrune::test
