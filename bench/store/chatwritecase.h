#pragma once

#include "benchharness.h"
#include "storeop.h"
#include "storewriter.h"

#include <QSqlQuery>

#include <memory>
#include <vector>

class StoreFixture;

// A monitor's chat batch (8 lines, 24 ms of 333 lines a second over 1000 servers) written after a day of
// chat from the same observer, in a transaction of its own: as a bare insert, as the writer did before it
// looked up lines by speaker (every line of the window read, none of them another's), and as the writer
// does.
class ChatWriteCase : public benchharness::Step
{
public:
    enum class Mode
    {
        Insert,
        WindowScan,
        Writer,
    };
    static constexpr int kLines = 8;

    explicit ChatWriteCase(Mode mode);
    void step() override;

private:
    void insert(const std::vector<StoreOp>& batch);
    void scanWindow(const std::vector<StoreOp>& batch);

    Mode m_mode;
    StoreFixture& m_store;
    std::unique_ptr<StoreWriter> m_writer;
    QSqlQuery m_insert, m_scan;
    std::vector<StoreOp> m_batch;
};
