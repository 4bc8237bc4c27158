#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "app/platform.h"
#include "version.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrune {
namespace {

// Writes the answer where the user will see it: standard output or error,
// or on Windows, when no console and no redirection gives the program an
// output, a message box (the rule Qt's QCommandLineParser follows).
void tell(const QString &text, bool error)
{
#ifdef _WIN32
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!GetConsoleWindow() && !(startup.dwFlags & STARTF_USESTDHANDLES)) {
        const QString title = QString::fromUtf8(version::title);
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()), reinterpret_cast<const wchar_t *>(title.utf16()),
                    MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
        return;
    }
#endif
    std::FILE *out = error ? stderr : stdout;
    std::fputs(qPrintable(text + u'\n'), out);
    std::fflush(out);
}

} // namespace

std::optional<int> answerCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform): so is any other.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Displays the version and exits."));
    parser.addOption(versionOption);

    QStringList given = arguments;
#ifdef _WIN32
    for (QString &argument : given)
        if (argument == QLatin1StringView("/?"))
            argument = QStringLiteral("-?");
#endif
    const QString program = QString::fromLatin1(version::applicationName);
    if (!parser.parse(given)) {
        tell(QStringLiteral("%1: %2\nTry '%1 --help'.").arg(program, parser.errorText()), true);
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        tell(QStringLiteral("%1: takes no arguments: '%2'\nTry '%1 --help'.").arg(program, parser.positionalArguments().first()), true);
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Qt lists its own options only for --help-all, which prints and
        // ends the program with status 0.
        parser.process(QStringList{given.value(0, program), QStringLiteral("--help-all")});
        return 0;
    }
    if (parser.isSet(versionOption)) {
        tell(QStringLiteral("%1 %2").arg(QString::fromUtf8(version::title), QString::fromLatin1(version::text)), false);
        return 0;
    }
    return std::nullopt;
}

int refuseWithoutDisplay()
{
    const Session session = sessionFromEnvironment();
    const QString display = QString::fromStdString(session.display);
    const QString wayland = QString::fromStdString(session.waylandDisplay);
    QString why;
    if (display.isEmpty() && wayland.isEmpty())
        why = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    else if (wayland.isEmpty())
        why = QStringLiteral("DISPLAY=%1 does not answer").arg(display);
    else if (display.isEmpty())
        why = QStringLiteral("WAYLAND_DISPLAY=%1 does not answer").arg(wayland);
    else
        why = QStringLiteral("neither DISPLAY=%1 nor WAYLAND_DISPLAY=%2 answers").arg(display, wayland);
    tell(QStringLiteral("%1: no display to open its windows on (%2)").arg(QString::fromLatin1(version::applicationName), why), true);
    return 1;
}

} // namespace kestrune
