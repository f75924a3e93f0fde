// The folder listings that "List" and "As tree" insert into a document.
#pragma once

#include <QByteArray>
#include <QString>

// A folder's listing, each line ended by CR LF. Entries come in the order the file system
// returns them. A folder is entered only when its name holds no "."; links to folders are
// listed like files and never entered, so a link back to a parent cannot loop.
//   List: one line per file, its full path.
//   Tree: a folder that has entries gives a line with its path and a trailing "/", then
//         a line per file with its name; each level is indented two more blanks.
// An empty or unreadable folder gives nothing at all, not even its own line.
// folder is the start folder; a trailing "/" is added when it has none.
QByteArray BuildFileList(const QString& folder, bool tree);
