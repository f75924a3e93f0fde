// The remote browser's rows and their order, without a widget.
#pragma once

#include "ftp/FtpClient.h"

#include <QList>
#include <QString>
#include <QStringList>

// One listed entry with the texts of its five columns: "Filename", "Size", "Type",
// "Date", "Permission".
struct FtpBrowserRow {
    FtpEntry entry;
    QStringList cells;
    bool isDirectory() const { return entry.directory; }
};

// Folders always come before files in ascending order (and after them descending):
// column 0 compares names, column 1 sizes as numbers, the others their texts, texts in
// upper case by the locale's rules.
class FtpBrowserModel {
public:
    // Builds the rows of a listing ("." and ".." never arrive) and the running total.
    void setEntries(const QList<FtpEntry>& entries);
    const QList<FtpBrowserRow>& rows() const { return rows_; }
    qint64 totalSize() const { return total_; }

    int sortColumn() const { return sortColumn_; }
    bool descending() const { return descending_; }
    // A click on a column header: the direction flips and the column becomes the sort column.
    void clickHeader(int column);
    void setSort(int column, bool descending);
    void sort();

    // The row whose name equals name ignoring case, or -1.
    int find(const QString& name) const;

private:
    QList<FtpBrowserRow> rows_;
    qint64 total_ = 0;
    int sortColumn_ = 0;
    bool descending_ = false;
};

// Days since 30 December 1899 as the system's short date and time.
QString FormatFtpTime(double days);
