#pragma once

// Comparisons whose failure points at the difference and at where the
// expectation is written: two texts by where they first part, with a little
// of each either side; two lists by the first entry that differs, and what
// one has and the other lacks.

#include <QString>
#include <QStringList>
#include <QTest>

namespace kestrune::test {

// Empty if the texts are the same; else where they first differ (line and
// column, and the character's index), a little of each text either side of
// it with line breaks shown as <CR> and <LF>, and their lengths. SOURCE
// names the file and table the expected text comes from.
QString textDifference(const QString &actual, const QString &expected, const QString &source);

// Empty if the lists are the same; else the first index where they differ,
// with the entries either side, and what each has that the other lacks.
QString listDifference(const QStringList &actual, const QStringList &expected, const QString &source);

} // namespace kestrune::test

// On a difference, fails the test with its message.
#define COMPARE_TEXT(actual, expected, source)                                                               \
    do {                                                                                                     \
        const QString why_ = kestrune::test::textDifference((actual), (expected), (source));                 \
        if (!why_.isEmpty())                                                                                 \
            QFAIL(qPrintable(why_));                                                                         \
    } while (false)

#define COMPARE_LIST(actual, expected, source)                                                               \
    do {                                                                                                     \
        const QString why_ = kestrune::test::listDifference((actual), (expected), (source));                 \
        if (!why_.isEmpty())                                                                                 \
            QFAIL(qPrintable(why_));                                                                         \
    } while (false)
