// A file name mask such as "*.txt" or "report?.*".
#include "search/FileMask.h"

FileMask::FileMask(const QString& mask)
    : text_(mask), folded_(mask.toCaseFolded()), everything_(mask == QLatin1String("*.*") || mask == QLatin1String("*"))
{
}

bool FileMask::matchesFolded(QStringView name) const
{
    if (everything_)
        return true;
    // Greedy matching that retries from the last "*": linear in practice, at worst the
    // product of the lengths, and never recursive.
    qsizetype m = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (m < folded_.size() && (folded_[m] == u'?' || folded_[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < folded_.size() && folded_[m] == u'*') {
            star = m++;
            resume = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < folded_.size() && folded_[m] == u'*')
        ++m;
    return m == folded_.size();
}
