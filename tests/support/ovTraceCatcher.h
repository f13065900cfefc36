#pragma once

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

// Records every line of the developer traces ("orvi.trace"), with every level switched on, while
// it lives: what a program writes to its console, for tests that check how much it writes.
struct ovTraceCatcher
{
    ovTraceCatcher()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("orvi.trace.debug=true\norvi.trace.info=true"));
        previous() = qInstallMessageHandler(&ovTraceCatcher::handle);
    }
    ~ovTraceCatcher()
    {
        qInstallMessageHandler(previous());
        QLoggingCategory::setFilterRules(QString());
    }
    ovTraceCatcher(const ovTraceCatcher&) = delete;
    ovTraceCatcher& operator=(const ovTraceCatcher&) = delete;

    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }
    // The lines that hold `text`.
    static QStringList containing(const QString& text) { return lines().filter(text); }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && std::strcmp(context.category, "orvi.trace") == 0)
            lines() << message;
        else if (previous())
            previous()(type, context, message);
    }
};
