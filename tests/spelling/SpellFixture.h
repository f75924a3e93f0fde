// A small dictionary written by the test, so that answers do not depend on the system's.
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QString>

// hello, world, the, café, word, with, a comment, string: and "helo" is unknown with
// "hello" as a suggestion.
inline QString WriteTestDictionary(const QString& folder, const QString& name = "test")
{
    QDir().mkpath(folder);
    WriteFileBytes(folder + "/" + name + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    WriteFileBytes(folder + "/" + name + ".dic",
                   "10\nhello\nworld\nthe\ncaf\xc3\xa9\nword\nwith\na\ncomment\nstring\nint\n");
    return folder + "/" + name + ".dic";
}
