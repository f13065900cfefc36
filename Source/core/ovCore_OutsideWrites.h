// Files that someone other than the template library names for ORVI to write (a request of the
// remote line, a command line, a save or export dialog of the window): one check for every such
// write, so that none reaches the template folder or a template's files, whatever path names it.
#pragma once

#include <QString>

namespace ovOutsideWrites {
// The template folder as the file system knows it: its device and inode, which every path that
// reaches it shares (a link, "..", a second mount of it, /proc/self/...). Taken where the
// settings may be read (the GUI thread) and handed to a worker that writes.
struct TemplateFolder
{
    QString path;
    bool known = false; // false: no such folder, nothing to compare
    quint64 device = 0;
    quint64 inode = 0;
};
TemplateFolder templateFolder();

// Why a write to `path` would land in the template folder or on one of its files, in the
// interface language; empty when it would not. The path is taken as a writer takes it: its
// folder as the system resolves it and as Qt's cleaned spelling names it, and, when a link
// stands at the name, the file the link leads to. An existing file is also compared with the
// folder's files, so a hard link to a template's picture is found wherever it lies.
QString templateRefusal(const QString& path, const TemplateFolder& folder);
QString templateRefusal(const QString& path);

// The check above for a writer about to write: when the write is refused, the log hub is told at
// level 2, "<what> refused: <path> <cause>", and that sentence is returned for a message box;
// empty when the write may go on. `what` names the writer in the interface language.
QString refuseWrite(const QString& what, const QString& path, const TemplateFolder& folder);
QString refuseWrite(const QString& what, const QString& path);

// Why ORVI may not write a file that a request of the remote line names: spelt as an absolute
// path without "..", in an existing folder reached through no symbolic link, not itself a link
// or other than a regular file, and not in the template folder (above). Empty when it may.
QString refusal(const QString& path);
} // namespace ovOutsideWrites
