/*
 * Keeps a fixed table of map names and serves it as two lists, the cycle and everything installed,
 * with a membership test and a step to the next map. Both lists are cut from the front of the same
 * array, so a map in the cycle is always installed too. Each is built on first use and then shared
 * by reference.
 */
#include "maplibrary.h"

namespace {

// Order matters: the first kCycleCount entries form the cycle. Adding a map means raising
// kInstalledCount, and kCycleCount as well if it joins the cycle. Too few names would compile but
// leave null entries, which turn into empty map names.
const char* const kInstalled[MapLibrary::kInstalledCount] = {
    // the map cycle
    "cp_saltworks",
    "ctf_brinehollow",
    "pl_cinderrail",
    "koth_quillspire",
    "cp_ambervale",
    "pl_tallowgate",
    "ctf_glimmerdock",
    "koth_oxbowmere",
    "cp_vexmoor",
    "plr_loomcrag",
    "arena_pebblefen",
    "cp_drossbarrow",
    // installed but not in the cycle
    "cp_ferngrit",
    "cp_wicklebay",
    "cp_yarrowpit",
    "cp_zinnfold",
    "cp_bramblecut",
    "cp_corvelane",
    "cp_duskmantle",
    "cp_emberquay",
    "cp_flintmoss",
    "cp_gorsewick",
    "cp_hazelrune",
    "cp_ivyglen_b2",
    "ctf_jettyfold",
    "ctf_kestrelmarsh",
    "ctf_lanternreach",
    "ctf_mireholt",
    "ctf_nettlecombe",
    "ctf_orchidspur",
    "ctf_pewtercliff",
    "pl_quartzvein",
    "pl_ravelmoor",
    "pl_sorrelwood",
    "pl_thistledown",
    "pl_umberfall",
    "pl_vetchmarsh",
    "pl_wispcombe_rc1",
    "koth_yewcrest",
    "koth_zephyrcot",
    "koth_alderbrook",
    "koth_birchmote",
    "koth_cobblewick",
    "koth_dappleford",
    "koth_elmscar_final",
    "arena_fallowmere",
    "arena_gildenrook",
    "arena_hollyhythe",
    "arena_inkwater_b1",
    "arena_juniperhold",
    "plr_kilnbrook",
    "plr_lichenfold",
    "plr_marrowgate",
    "plr_nimbledale",
    "tc_oakenrise",
    "tc_plumtree",
    "sd_quillmarsh",
    "sd_rookwell",
    "cp_saffronridge",
    "cp_tansybank",
    "cp_urchinrock",
    "cp_velvetmoor",
    "ctf_wrenhaven",
    "ctf_yarrowfell",
    "pl_zestmarsh",
    "pl_amblecot",
    "koth_briarwick",
    "koth_cressfield",
    "cp_dovecote_rc2",
    "tr_sallowfield",
};

// count must not exceed kInstalledCount, or the loop reads past the table.
QList<QByteArray> makeList(int count)
{
    QList<QByteArray> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QByteArray(kInstalled[i]));
    return list;
}

} // namespace

const QList<QByteArray>& MapLibrary::installedMaps()
{
    static const QList<QByteArray> list = makeList(kInstalledCount);
    return list;
}

const QList<QByteArray>& MapLibrary::mapCycle()
{
    static const QList<QByteArray> list = makeList(kCycleCount);
    return list;
}

bool MapLibrary::isInstalled(const QByteArray& name)
{
    return installedMaps().contains(name);
}

QByteArray MapLibrary::nextInCycle(const QByteArray& current)
{
    const QList<QByteArray>& cycle = mapCycle();
    const int i = cycle.indexOf(current);
    // The remainder wraps the end of the cycle: index 11 gives 12 % 12 = 0, the first map again.
    return cycle.at(i < 0 ? 0 : (i + 1) % cycle.size());
}
