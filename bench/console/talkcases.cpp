/*
 * Times adding lines to chat and rcon views that are already full, against a plain QPlainTextEdit
 * given comparable text, and measures how the two views' heap grows. Each bench struct offers
 * queue(), which hands over one line, and line(), which also makes that line reach the view.
 * FullViewStep drives them through these two calls, so one template serves the three views. The
 * benches create widgets, so the application object must exist before a case is appended or the
 * memory figures are printed.
 */
#include "talkcases.h"

#include "boundedtextview.h"
#include "chatwindow.h"
#include "globalsettings.h"
#include "rconwindow.h"
#include "sessionstate.h"
#include "svc_playerchat.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kFullView = 5000;
const char kChatText[] = "push the cart, everyone on the cart please";
const QString kLogLine = QStringLiteral("L 03/04/2025 - 05:06:07: \"Pickle Baron<5><[U:1:40012]><Red>\" say "
                                        "\"push the cart, 12 seconds left\"\n");

struct ChatBench
{
    // Declared before the window, which is given its address, so it is built first and destroyed
    // last.
    SessionState session;
    ChatWindow window{nullptr, &session};
    SVC_PlayerChat message;

    ChatBench()
    {
        session.players[5].inUse = true;
        session.players[5].team = 3;
        session.playerNames[5] = QStringLiteral("Pickle Baron");
        // The same slot that was filled in above, so the message belongs to a player in use with a
        // name and a team.
        message.index = 5;
        message.flags = 0x02;
        std::strcpy(message.text, kChatText);
        window.resize(554, 300);
        window.show();
    }
    void queue() { window.handleChat(&message); }
    void line()
    {
        // handleChat() alone leaves the line pending; the flush does the work that otherwise waits
        // for the event loop.
        queue();
        window.view()->flush();
    }
};

struct RconBench
{
    RconWindow window{nullptr};

    RconBench()
    {
        window.resize(456, 300);
        window.show();
    }
    void queue() { window.addLogText(kLogLine); }
    void line()
    {
        queue();
        window.view()->flush();
    }
};

// The baseline: the same text appended to a QPlainTextEdit that trims itself, in the same size and font.
struct BareView
{
    QPlainTextEdit view;
    QString text;

    BareView(const QFont& font, bool wrap, const QSize& size, QString line) : text(std::move(line))
    {
        view.setReadOnly(true);
        view.setUndoRedoEnabled(false);
        view.setFont(font);
        view.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        view.document()->setMaximumBlockCount(kFullView + 1);
        view.resize(size);
        view.show();
    }
    void queue() { view.appendPlainText(text); }
    // appendPlainText() changes the document at once, so there is nothing to flush.
    void line() { queue(); }
};

// `lines` lines per step, shown and repainted once: one line alone, or what one pass of the event loop
// does with the lines that arrived during it. Without the repaint the step is what the append costs
// before anything is drawn.
template <class Bench> class FullViewStep : public benchharness::Step
{
public:
    // The bench is built in place from the forwarded arguments, because the widgets it holds
    // cannot be copied.
    template <class... Args>
    explicit FullViewStep(int lines, bool repaint, Args&&... args)
        : m_lines(lines), m_repaint(repaint), m_bench(std::forward<Args>(args)...)
    {
        // Filling happens here, outside step(), so the first step already meets a full view. It
        // runs for each case as it is appended, even one that is not selected later.
        for (int i = 0; i < kFullView; ++i)
            m_bench.line();
    }
    void step() override
    {
        // Starts at 1 because line() below adds the last one: 100 lines are 99 queued and one
        // flushed with them, and a single line skips the loop.
        for (int i = 1; i < m_lines; ++i)
            m_bench.queue();
        m_bench.line();
        // repaint() draws immediately, where update() would leave the painting to an event loop
        // pass outside the step.
        if (m_repaint)
            viewOf(m_bench)->repaint();
    }

private:
    static QWidget* viewOf(ChatBench& b) { return b.window.view()->viewport(); }
    static QWidget* viewOf(RconBench& b) { return b.window.view()->viewport(); }
    static QWidget* viewOf(BareView& b) { return b.view.viewport(); }
    int m_lines;
    bool m_repaint;
    Bench m_bench;
};

QFont chatFont()
{
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

} // namespace

void appendTalkCases(std::vector<benchharness::Case>& cases)
{
    using benchharness::same;
    // Sounds off: the step measures the view, not the sound server.
    static std::unique_ptr<GlobalSettings> settings;
    // The static pointer keeps the settings alive after this function returns, since the global
    // only borrows them. Settings that already exist are kept and changed in place.
    if (!globalSettings) {
        settings = std::make_unique<GlobalSettings>();
        globalSettings = settings.get();
    }
    globalSettings->chatTFC = false;
    globalSettings->chatHL2 = false;
    const QString chatText = QStringLiteral("(TEAM) Pickle Baron:  ") + QLatin1String(kChatText);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const int lines : {1, 100}) {
        // Gives "" for 1 and "_100" for 100, so chat_line_100 names bare_chat_append_100 as its
        // baseline.
        const std::string n = lines == 1 ? std::string() : "_" + std::to_string(lines);
        cases.push_back({"bare_chat_append" + n, "", lines, 0,
                         same(std::make_shared<FullViewStep<BareView>>(lines, true, chatFont(), true,
                                                                       QSize(534, 240), chatText))});
        cases.push_back({"chat_line" + n, "bare_chat_append" + n, lines, 0,
                         same(std::make_shared<FullViewStep<ChatBench>>(lines, true))});
        // The log line is trimmed because appendPlainText() starts a paragraph itself; the
        // trailing newline would add an empty second block per line.
        cases.push_back({"bare_rcon_append" + n, "", lines, 0,
                         same(std::make_shared<FullViewStep<BareView>>(lines, true, fixed, false,
                                                                       QSize(436, 220), kLogLine.trimmed()))});
        cases.push_back({"rcon_line" + n, "bare_rcon_append" + n, lines, 0,
                         same(std::make_shared<FullViewStep<RconBench>>(lines, true))});
    }
    // One chat line before its repaint, next to the bare append without one.
    cases.push_back({"bare_chat_append_unpainted", "", 1, 0,
                     same(std::make_shared<FullViewStep<BareView>>(1, false, chatFont(), true, QSize(534, 240),
                                                                   chatText))});
    // The flush still runs here; only the forced repaint is left out.
    cases.push_back({"chat_line_unpainted", "bare_chat_append_unpainted", 1, 0,
                     same(std::make_shared<FullViewStep<ChatBench>>(1, false))});
}

int printTalkMemory()
{
#if !defined(__GLIBC__)
    std::fprintf(stderr, "heap figures need glibc\n");
    return 1;
#else
    auto heap = [] { return (long long)mallinfo2().uordblks; };
    auto measure = [&heap](const char* name, auto& bench) {
        // Taken once the bench exists, so the figures are growth from added lines and leave out
        // the window itself.
        const long long before = heap();
        long long at5k = 0;
        for (int i = 1; i <= 50000; ++i) {
            bench.line();
            // 5000 and 50000 are both multiples of 500, so both readings come just after a repaint
            // and include what painting allocated.
            if (i % 500 == 0)
                bench.window.view()->viewport()->repaint();
            if (i == 5000)
                at5k = heap() - before;
        }
        const long long at50k = heap() - before;
        // A growth of 2000000 bytes and then 3000000 prints 1.50x; a view that stops growing once
        // full stays near 1.00x.
        std::printf("%s: %lld bytes after 5000 lines, %lld after 50000 (%.2fx)\n", name, at5k, at50k,
                    double(at50k) / double(at5k));
    };
    {
        // The scope destroys the chat window before the rcon window is built and measured.
        ChatBench chat;
        measure("chat view", chat);
    }
    {
        RconBench rcon;
        measure("rcon view", rcon);
    }
    return 0;
#endif
}
