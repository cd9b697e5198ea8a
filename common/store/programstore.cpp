#include "programstore.h"

#include "keychaincredentialstore.h"
#include "playerstore.h"

ProgramStore::ProgramStore()
{
    // The same credential service as the saved servers' passwords.
    KeychainCredentialStore secrets(QStringLiteral("Vantor/Zodizi Rovav"));
    m_store = std::make_unique<PlayerStore>(StoreConfig::loadProgramConfig(&secrets));
    PlayerStore::setProgramStore(m_store.get());
}

ProgramStore::~ProgramStore()
{
    PlayerStore::setProgramStore(nullptr);
}
