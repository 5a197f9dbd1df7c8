// The page's way into the logic: one listing document with the line editor's operations, the
// program file bytes, the push list and the check, bound with embind. The page keeps no
// program text of its own; every line it shows comes from here.

#include "core/programfile.h"
#include "logic/instructionset.h"
#include "logic/listing.h"
#include "logic/listmoves.h"
#include "logic/machine.h"
#include "logic/programcheck.h"
#include "logic/programtext.h"
#include "logic/pushlist.h"
#include "logic/runstepper.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

namespace qeb {
namespace {

using emscripten::val;

// Bytes go to the page as a Uint8Array copy, so lines in any encoding pass unchanged.
val bytesOf(const std::string &bytes)
{
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char *>(bytes.data())));
}

val listOf(const std::vector<std::string> &items)
{
    val list = val::array();
    for (const std::string &item : items)
        list.call<void>("push", bytesOf(item));
    return list;
}

// The listing as the desktop's line editor changes it: the selected row, the line a
// pending edit writes to, and the operations in the order the main window runs them.
class WebListing
{
public:
    WebListing() : m_lines(initialListing()) {}

    int count() const { return static_cast<int>(m_lines.size()); }
    val line(int index) const
    {
        return index >= 0 && index < count() ? bytesOf(m_lines[static_cast<std::size_t>(index)])
                                              : val::null();
    }
    int selected() const { return m_selected; }
    bool full() const { return count() >= kMaxLines; }

    // Selects a row (-1 for none) and says what the editor shows for it: the command and
    // value selector indices, or the conversion message of a line that does not decode.
    val select(int index)
    {
        m_selected = index >= 0 && index < count() ? index : -1;
        m_current = m_selected;
        val result = val::object();
        result.set("commandIndex", -1);
        result.set("valueIndex", -1);
        result.set("error", std::string());
        if (m_selected < 0)
            return result;
        const LineCode code = decodeLine(m_lines[static_cast<std::size_t>(m_selected)]);
        if (!code.ok()) {
            result.set("error", code.error);
            return result;
        }
        const int items = static_cast<int>(commandSelectorItems().size());
        const bool offered = code.command >= 1 && code.command <= items;
        result.set("commandIndex", offered ? code.command - 1 : -1);
        const int values = offered ? static_cast<int>(valueItems(code.command).size()) : 0;
        result.set("valueIndex", code.value < values ? code.value : -1);
        return result;
    }

    // Add: after the selected line the composed line; with no selection or on the last line
    // the END line is appended. The new line becomes the selected one.
    void add(int commandIndex, int valueIndex)
    {
        if (full())
            return;
        const int last = count() - 1;
        if (m_selected < 0 || m_selected == last) {
            m_lines.push_back(kAddEndLine);
            m_selected = last + 1;
        } else {
            m_lines.insert(m_lines.begin() + m_selected + 1,
                           composeLine(commandIndex + 1, valueIndex, EditOp::Add));
            ++m_selected;
        }
        m_current = m_selected;
        DoRecount(m_lines);
    }

    // Replace: the current line gets the composed line; without one it is appended.
    void replace(int commandIndex, int valueIndex)
    {
        if (m_current < 0 && full())
            return;
        const std::string line = composeLine(commandIndex + 1, valueIndex, EditOp::Replace);
        if (m_current < 0 || m_current >= count())
            m_lines.push_back(line);
        else
            m_lines[static_cast<std::size_t>(m_current)] = line;
        DoRecount(m_lines);
    }

    void remove()
    {
        if (m_selected < 0)
            return;
        m_lines.erase(m_lines.begin() + m_selected);
        if (m_selected == count())
            --m_selected;
        m_current = m_selected;
        DoRecount(m_lines);
    }

    void up()
    {
        MoveItemUp(m_lines, m_selected);
        m_current = m_selected;
        DoRecount(m_lines);
    }

    void down()
    {
        MoveItemDown(m_lines, m_selected);
        m_current = m_selected;
        DoRecount(m_lines);
    }

    // Opens file bytes as the desktop reads a program file; nothing is selected afterwards.
    // Returns the message of a file the readers refuse, empty when the lines were taken.
    std::string open(const std::string &bytes, const std::string &name)
    {
        if (bytes.size() > kMaxReadBytes)
            return openFailure(name, tooLargeText());
        m_lines = splitLines(bytes);
        m_selected = m_current = -1;
        return {};
    }

    val fileBytes() const { return bytesOf(joinLines(m_lines)); }
    const Lines &lines() const { return m_lines; }

    // The push list as it is shown and saved, or its conversion message and line.
    val pushList() const
    {
        const PushList list = buildPushList(m_lines);
        val result = val::object();
        result.set("lines", listOf(list.text));
        result.set("fileBytes", bytesOf(joinLines(list.text)));
        result.set("error", list.error);
        result.set("errorLine", list.errorLine);
        return result;
    }

    // The check's findings: the line each is about and its text.
    val findings() const
    {
        val result = val::array();
        for (const CheckFinding &finding : checkProgram(m_lines)) {
            val item = val::object();
            item.set("line", finding.line);
            item.set("text", bytesOf(findingText(finding.line, finding.message)));
            result.call<void>("push", item);
        }
        return result;
    }

    // The desktop reader's texts for a refused file.
    static std::string tooLargeText()
    {
        return translated("qeb::ProgramFile",
                          QT_TRANSLATE_NOOP("qeb::ProgramFile", "The file is larger than 16 MiB"));
    }
    static std::string openFailure(const std::string &name, const std::string &reason)
    {
        return translated("qeb::ProgramFile",
                          QT_TRANSLATE_NOOP("qeb::ProgramFile", "Cannot open file \"%1\". %2"),
                          {name, reason});
    }

private:
    Lines m_lines;
    int m_selected = -1;
    int m_current = -1;
};

// A simulation run stepped line by line with Next, from the state the simulator has when it
// is first shown. It runs its own copy of the listing, so editing meanwhile changes nothing.
class WebSim
{
public:
    void begin(const WebListing &listing)
    {
        m_stepper.forget();
        m_lines = listing.lines();
        m_stepper.begin(m_view);
        m_steps = 0;
        m_waited = 0;
    }

    bool canStep() const { return m_stepper.inListing(); }

    // Executes the line at PC; says the fault's message when it could not be executed.
    std::string next()
    {
        if (!canStep())
            return {};
        const StepResult result = m_stepper.executeLine();
        if (result.outcome != StepOutcome::Executed)
            return result.fault;
        ++m_steps;
        m_waited += result.wait;
        return {};
    }

    // What the simulator shows: the executed line, A B C D, the lamps, the PWM level and the
    // waits so far.
    val state() const
    {
        val result = val::object();
        result.set("steps", static_cast<double>(m_steps));
        const int line = m_stepper.shownLine();
        result.set("line", line);
        result.set("text", line >= 0 && line < static_cast<int>(m_lines.size())
                               ? bytesOf(m_lines[static_cast<std::size_t>(line)])
                               : bytesOf({}));
        val variables = val::array();
        for (auto v : {SimMachine::A, SimMachine::B, SimMachine::C, SimMachine::D})
            variables.call<void>("push", m_machine.variable(v).shown());
        result.set("variables", variables);
        val outputs = val::array();
        for (int k = 0; k < kOutputCount; ++k)
            outputs.call<void>("push", m_machine.output(k));
        result.set("outputs", outputs);
        result.set("pwm", static_cast<int>(m_machine.pwmLevel()));
        result.set("waited", static_cast<double>(m_waited));
        return result;
    }

private:
    SimMachine m_machine;
    InputState m_inputs;
    RunStepper m_stepper{m_machine, m_inputs};
    Lines m_lines;
    LinesView m_view{m_lines};
    std::int64_t m_steps = 0;
    Millis m_waited = 0;
};

val selectorItems(int command)
{
    return listOf(command < 0 ? commandSelectorItems() : valueItems(command));
}

double maxFileBytes()
{
    return static_cast<double>(kMaxReadBytes);
}

} // namespace
} // namespace qeb

EMSCRIPTEN_BINDINGS(qeb_web)
{
    using namespace qeb;
    emscripten::class_<WebListing>("WebListing")
        .constructor<>()
        .function("count", &WebListing::count)
        .function("line", &WebListing::line)
        .function("selected", &WebListing::selected)
        .function("full", &WebListing::full)
        .function("select", &WebListing::select)
        .function("add", &WebListing::add)
        .function("replace", &WebListing::replace)
        .function("remove", &WebListing::remove)
        .function("up", &WebListing::up)
        .function("down", &WebListing::down)
        .function("open", &WebListing::open)
        .function("fileBytes", &WebListing::fileBytes)
        .function("pushList", &WebListing::pushList)
        .function("findings", &WebListing::findings);
    emscripten::class_<WebSim>("WebSim")
        .constructor<>()
        .function("begin", &WebSim::begin)
        .function("canStep", &WebSim::canStep)
        .function("next", &WebSim::next)
        .function("state", &WebSim::state);
    // Command selector items for -1, otherwise the value items of a command number.
    emscripten::function("selectorItems", &selectorItems);
    emscripten::function("maxFileBytes", &maxFileBytes);
    emscripten::function("rowInfoCaption", &rowInfoCaption);
    emscripten::function("saveAsFinalName", &saveAsFinalName);
}
