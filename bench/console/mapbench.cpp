/*
 * Measures one tick of the map window, with moving players, against a plain paint of the same
 * picture. A simulation steps the shared clock and writes position samples into a session, the
 * overview built on that session is updated, and its picture is rendered into an image. The bare
 * picture goes through the same rectangle into the same image, so the two figures differ by the
 * tick's own work.
 */
#include "mapbench.h"

#include "mapimage.h"
#include "mapoverview.h"
#include "sessionstate.h"
#include "steppedclock.h"

#include <QImage>
#include <QScrollArea>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double kTick = MapOverview::kTickMs / 1000.0;
constexpr double kFrameInterval = 0.05; // the server's map updates, 20 a second
constexpr double kPi = 3.14159265358979323846;

// 128 players going round circles all over the map, with a sample every 50 ms as a server sends them.
class MovingPlayers
{
public:
    // The session must outlive this object. Its sync times are set before sample(), which asks it
    // for the estimated server time.
    MovingPlayers(SessionState& session, double speed) : m_session(session), m_speed(speed)
    {
        std::strcpy(m_session.mapName, "cp_saltworks");
        m_session.syncLocalTime = getcurtime();
        m_session.syncServerTime = 1000.0;
        for (int s = 0; s < SessionState::MAX_PLAYERS; ++s) {
            Player& p = m_session.players[s];
            p.inUse = true;
            p.alive = true;
            p.team = 2 + s % 2;
            p.playerClass = 1 + s % 9;
            p.health = 60 + s % 90;
            p.maxHealth = 125;
            m_session.playerNames[s] = m_session.playerShortNames[s] = QStringLiteral("Player %1").arg(s);
        }
        sample();
    }

    // One tick of game time; a new sample for everyone when the server would send one.
    void advance()
    {
        SteppedClock::advance(kTick);
        const double now = m_session.estimatedServerTime();
        // The overshoot is not carried over, and a long jump of the shared clock made by other
        // cases still gives one sample, not a backlog.
        if (now - m_lastSample >= kFrameInterval)
            sample();
    }

private:
    void sample()
    {
        const double now = m_session.estimatedServerTime();
        m_lastSample = now;
        for (int s = 0; s < SessionState::MAX_PLAYERS; ++s) {
            // Circles of 150 to 500 units around points spread over -1800..1800.
            const double cx = -1800 + (s % 12) * 327.0;
            const double cy = -1800 + (s / 12) * 327.0;
            const double r = 150 + (s * 37) % 350;
            // The angle grows by m_speed / r a second, so a player covers m_speed units a second
            // whatever the circle. Slot 50 circles (-1146, -492) with r = 250 and turns 1.28
            // radians a second at speed 320. The velocity below is the derivative of this position
            // and must change with it.
            const double a = now * m_speed / r + s;
            const float x = float(cx + r * std::cos(a));
            const float y = float(cy + r * std::sin(a));
            const float vx = float(-m_speed * std::sin(a));
            const float vy = float(m_speed * std::cos(a));
            m_session.players[s].AddFrame(now, x, y, vx, vy);
        }
    }

    SessionState& m_session;
    double m_speed;
    double m_lastSample = 0.0;
};

// Member order matters: players fills the session before the overview is built on it, and bare is
// destroyed before the container it was given.
struct MapFixture
{
    SessionState session;
    MovingPlayers players;
    MapOverview overview;
    QWidget bareContainer;
    MapImage bare; // the same picture with no markers
    QImage canvas;
    QRect view;

    MapFixture(double speed, bool wholeMap) : players(session, speed), overview(session), bare(&bareContainer)
    {
        bare.mapChanged(QStringLiteral("cp_saltworks"));
        overview.resize(673, 520);
        overview.show(); // the layout gives the scroll area its size; no event loop runs, so no timer fires
        if (wholeMap) {
            view = QRect(QPoint(0, 0), overview.mapImage()->size());
        } else {
            // Only the top left part that fits the viewport is painted. Its size is right only
            // once show() has laid the window out.
            auto* area = overview.findChild<QScrollArea*>(QStringLiteral("mapScrollArea"));
            view = QRect(QPoint(0, 0), area->viewport()->size());
        }
        canvas = QImage(view.size(), QImage::Format_RGB32);
        for (int i = 0; i < 3; ++i) {
            players.advance();
            overview.update();
        }
    }

    void tick()
    {
        players.advance();
        overview.update();
        overview.mapImage()->render(&canvas, QPoint(), QRegion(view));
    }
    void barePaint() { bare.render(&canvas, QPoint(), QRegion(view)); }
};

} // namespace

struct MapBench
{
    // Built on first use, so a run of other cases never makes them.
    std::unique_ptr<MapFixture> whole;
    std::unique_ptr<MapFixture> window;
};

MapBenchHolder::MapBenchHolder() : m_bench(std::make_unique<MapBench>()) {}
// Defaulted here and not in the header, since unique_ptr can only delete a MapBench whose
// definition is visible.
MapBenchHolder::~MapBenchHolder() = default;

void addMapCases(std::vector<benchharness::Case>& cases, MapBenchHolder& holder)
{
    using benchharness::same;
    // The steps keep this bare pointer, so the holder must outlive the cases.
    MapBench* bench = holder.m_bench.get();
    auto wholeMap = [bench] {
        if (!bench->whole)
            bench->whole = std::make_unique<MapFixture>(320.0, true); // running
        return bench->whole.get();
    };
    auto defaultWindow = [bench] {
        if (!bench->window)
            bench->window = std::make_unique<MapFixture>(200.0, false); // walking
        return bench->window.get();
    };
    cases.push_back({"map_bare_whole", "", 1, 0, same([wholeMap] { wholeMap()->barePaint(); })});
    cases.push_back({"map_tick_whole", "map_bare_whole", 1, 0, same([wholeMap] { wholeMap()->tick(); })});
    cases.push_back({"map_bare_window", "", 1, 0, same([defaultWindow] { defaultWindow()->barePaint(); })});
    cases.push_back(
        {"map_tick_window", "map_bare_window", 1, 0, same([defaultWindow] { defaultWindow()->tick(); })});
}
