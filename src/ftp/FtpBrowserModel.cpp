/*
 * Turns an FTP listing into display rows with the texts of their columns already worked out, and
 * keeps the byte total of the listing. Rows are sorted with folders grouped apart from files.
 */
#include "ftp/FtpBrowserModel.h"

#include "core/SharedHelpers.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

QString FormatFtpTime(double days)
{
    // Zero means no time is known and yields an empty string.
    if (days == 0) return {};
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // Fractional days become milliseconds, rounded to the nearest one. For example, 1.5 days is
    // 129,600,000 ms, which is noon on 31 December 1899.
    const QDateTime when = base.addMSecs(qint64(days * 86400000.0 + 0.5));
    return QLocale().toString(when, QLocale::ShortFormat);
}

void FtpBrowserModel::setEntries(const QList<FtpEntry>& entries)
{
    rows_.clear();
    total_ = 0;
    for (const FtpEntry& e : entries) {
        // "." and ".." are skipped, so they are neither shown nor counted. Folders' sizes are
        // still added to the total.
        if (e.name == QLatin1String(".") || e.name == QLatin1String("..")) continue;
        total_ += e.size;
        FtpBrowserRow row;
        row.entry = e;
        row.cells = {e.name, e.directory ? QString() : FormatFileSize(e.size), FileTypeName(e.name, e.directory),
                     FormatFtpTime(e.modified), e.permissions};
        rows_.append(row);
    }
}

void FtpBrowserModel::clickHeader(int column)
{
    // The direction flips even when the column changes. Ascending on column 0, a click on column 2
    // gives descending on column 2.
    descending_ = !descending_;
    sortColumn_ = column;
    sort();
}

void FtpBrowserModel::setSort(int column, bool descending)
{
    // This does not reorder anything; call sort afterwards.
    sortColumn_ = column;
    descending_ = descending;
}

void FtpBrowserModel::sort()
{
    const QLocale locale;
    const int column = sortColumn_;
    auto less = [&](const FtpBrowserRow& a, const FtpBrowserRow& b) {
        // The folder check decides before any column does, so ascending order puts folders first.
        if (a.isDirectory() != b.isDirectory()) return a.isDirectory();
        if (column == 1) return a.entry.size < b.entry.size;
        // value() gives an empty string for a column outside the cells. All rows then compare
        // equal, and the stable sort keeps their order.
        const QString x = locale.toUpper(a.cells.value(column)), y = locale.toUpper(b.cells.value(column));
        return QString::localeAwareCompare(x, y) < 0;
    };
    std::stable_sort(rows_.begin(), rows_.end(), less);
    // Descending reverses the ascending result, so files come before folders and rows that compare
    // equal also swap order.
    if (descending_) std::reverse(rows_.begin(), rows_.end());
}

int FtpBrowserModel::find(const QString& name) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].entry.name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
