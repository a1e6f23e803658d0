// store_bench [folder]: a heavy diary (3,650 days of about 4 KB of prose in enciphered RTF, 150
// documents) in a fresh folder, and the time of the database module's everyday operations on it.
// The last line compares a page save through the module (locate the day, edit, post) with the
// same row written by one UPDATE through SQLite's own interface, as durable (synchronous=FULL),
// interleaved.

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "EmptyDiary.h"
#include "cipher/QbClass.h"
#include "program/ProgramState.h"
#include "program/StaticUnit.h"
#include "store/DatabaseUnit.h"
#include "support/Interleaved.h"
#include "support/Quick.h"
#include "support/TenYearDiary.h"

namespace {

using bench::Days;
using bench::Documents;
using bench::RtfSize;

// Runs the work count times (once when quick); prints the median and the slowest run in
// milliseconds.
void measure(const char* what, int count, const std::function<void(int)>& work) {
    // Each run gets its index, so the work can vary its input per run. The median reported is the
    // element at size/2 of the sorted times, the upper middle for an even count: with 4 runs it is
    // the third fastest.
    count = bench::runsOf(count);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        work(i);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s %6d runs  median %9.3f ms  max %9.3f ms\n", what, count,
                times[times.size() / 2], times.back());
}

}  // namespace

int main(int argc, char** argv) {
    bench::ScratchDiary diary("store_bench", argc > 1 ? QString(argv[1]) : QString());
    const QString& folder = diary.folder;
    const std::string& database = diary.database;
    TQbBlowfish& cipher = diary.cipher;
    const std::vector<QString>& keys = diary.keys;
    std::printf(
        "diary: %d days of prose in RTF of up to %zu bytes, %d documents, file %.1f MB in %s\n",
        Days, RtfSize, Documents, QFileInfo(QString::fromStdString(database)).size() / 1e6,
        qPrintable(diary.path()));

    // Each run makes a fresh module, so it pays the whole opening, and the module is closed when
    // the lambda returns. If the entry table is not active after opening, the benchmark ends with
    // an exception.
    measure("open the database module", 9, [&](int) {
        TDataModule1 module(folder, cipher);
        module.OpenDatabase();
        if (!module.EntryTable.Active()) {
            throw std::runtime_error("the diary did not open");
        }
    });

    TDataModule1 module(folder, cipher);
    module.OpenDatabase();
    qb::db::Table& entries = module.EntryTable;
    // A fixed seed gives the same sequence of days on every run of the program.
    std::mt19937 random(7);

    // What each day holds, to tell that a read gave the day's own text back.
    std::vector<std::string> written;
    // Index day must name the same day as keys[day], since each read below is compared with this
    // text.
    for (std::size_t day = 0; day < keys.size(); ++day) {
        written.push_back(bench::DayRtf(day));
    }
    measure("Locate + read + decipher a day", 1000, [&](int) {
        const std::size_t day = random() % keys.size();
        if (!entries.Locate("sYYYYMMDD", keys[day].toStdString())) {
            throw std::runtime_error("day not found");
        }
        // A read counts only if the deciphered text equals what was written for that day; any
        // other text throws.
        if (DecodeEntryText(entries.FieldByName("Entry").AsString()) != written[day]) {
            throw std::runtime_error("wrong text");
        }
    });

    // Each save writes a new text, seeded with 500000 plus the run index, so no post repeats the
    // text already in the row.
    measure("page save (Locate, Edit/Post of 4 KB)", 200, [&](int i) {
        const QString& key = keys[random() % keys.size()];
        entries.Locate("sYYYYMMDD", key.toStdString());
        entries.Edit();
        entries.FieldByName("Entry").SetAsString(
            EncodeEntryText(bench::RtfOfSize(RtfSize, 500000u + static_cast<unsigned>(i))));
        entries.Post();
    });

    {
        // Like for like: the same text written into the same day's row by SQLite alone.
        sqlite3* raw = nullptr;
        sqlite3_stmt* update = nullptr;
        // This opens a second connection to the same file, read-write without create, so a missing
        // file fails to open. FULL sync makes each UPDATE wait until it is synced to disk.
        if (sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(raw, "UPDATE Entry SET Entry = ?1 WHERE sYYYYMMDD = ?2", -1, &update,
                               nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(raw));
        }
        // Both sides store one text, enciphered once, so they write the same bytes.
        const std::string text = EncodeEntryText(bench::RtfOfSize(RtfSize, 600000u));
        std::size_t turn = 0;
        const auto moduleSave = [&] {
            // Rows are spread over the keys by a stride of 7919, and the SQLite side takes the
            // next row over: with 3,650 keys, turn 1 saves row 619 through the module and row 620
            // through SQLite. turn advances only in sqliteSave, after its row is chosen.
            const QString& key = keys[(turn * 7919) % keys.size()];
            entries.Locate("sYYYYMMDD", key.toStdString());
            entries.Edit();
            entries.FieldByName("Entry").SetAsString(text);
            entries.Post();
        };
        const auto sqliteSave = [&] {
            const QString& key = keys[(turn++ * 7919 + 1) % keys.size()];
            // text outlives every step, so SQLite may use it in place; day is a local that ends
            // with the call, so SQLite copies it.
            sqlite3_bind_text(update, 1, text.data(), int(text.size()), SQLITE_STATIC);
            const std::string day = key.toStdString();
            sqlite3_bind_text(update, 2, day.data(), int(day.size()), SQLITE_TRANSIENT);
            // A change count other than one means the UPDATE did not write exactly the one row of
            // that day.
            if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(raw) != 1) {
                throw std::runtime_error("the row was not written");
            }
            // Reset lets the statement run again on the next turn, where both parameters are bound
            // anew.
            sqlite3_reset(update);
        };
        const std::vector<std::vector<double>> saves =
            bench::interleavedRuns(200, {moduleSave, sqliteSave});
        // The statement is finalized before its connection closes.
        sqlite3_finalize(update);
        sqlite3_close(raw);
        std::printf("page save: module %.3f ms, one SQLite UPDATE %.3f ms (medians)\n",
                    bench::medianOf(saves[0]), bench::medianOf(saves[1]));
        bench::printGoal("page save (Locate, Edit/Post of 4 KB)",
                         "one SQLite UPDATE of the row, as durable",
                         bench::medianOf(saves[0]) / bench::medianOf(saves[1]));
    }

    measure("MarkMonthDay of a marked day (walk only)", 1000,
            [&](int) { module.MarkMonthDay(keys[random() % keys.size()]); });

    QDate next(2025, 1, 1);
    // Each run adds the next calendar day after the one before, so no two runs insert the same
    // key. The key is stored as an integer.
    measure("new day: Insert/Post row + MarkMonthDay", 200, [&](int) {
        QString key = DateToKey(next);
        next = next.addDays(1);
        entries.Insert();
        entries.FieldByName("sYYYYMMDD").SetAsInteger(key.toInt());
        entries.Post();
        module.MarkMonthDay(key);
    });

    measure("full walk of EntryTable (keys)", 5, [&](int) {
        // The summed lengths only give the loop a result; nothing reads them.
        std::size_t count = 0;
        for (entries.First(); !entries.Eof(); entries.Next()) {
            count += entries.FieldByName("sYYYYMMDD").AsString().size();
        }
    });

    measure("full walk of EntryTable (read + decipher)", 3, [&](int) {
        std::size_t bytes = 0;
        for (entries.First(); !entries.Eof(); entries.Next()) {
            bytes += DecodeEntryText(entries.FieldByName("Entry").AsString()).size();
        }
    });

    measure("compact the database", 3, [&](int) {
        if (!module.CompactDatabase()) {
            throw std::runtime_error("compaction failed");
        }
    });
    // The global cipher pointer is cleared before the module, cipher and diary are destroyed on
    // return.
    EntryCipher = nullptr;
    return 0;
}
