#pragma once

#include <memory>

class PlayerStore;

// The program's one player store for the length of a scope: made from the console's settings (the
// PostgreSQL password from the desktop's credential store), set as PlayerStore::programStore(), and
// closed (what is queued written) when the scope ends. Both programs' entry functions hold one.
class ProgramStore
{
public:
    ProgramStore();
    ~ProgramStore();
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

    PlayerStore* store() const { return m_store.get(); }

private:
    std::unique_ptr<PlayerStore> m_store;
};
