// Plugins for the tests, one library per behaviour (chosen by a compile definition).
#include "NorvelPlugin.h"

#include <stdexcept>
#include <string>

#if defined(TEST_PLUGIN_PROBE)
namespace {

// Copies a string the host handed over, then returns it through free_text; a null pointer becomes
// "<null>" so the message still shows that case.
std::string text(NorvelPluginApi* api, char* owned)
{
    std::string s = owned ? owned : "<null>";
    api->free_text(api->context, owned);
    return s;
}

// Formats a position as line:column for the messages.
std::string position(NorvelPosition p)
{
    return std::to_string(p.line) + ":" + std::to_string(p.column);
}

} // namespace

// Reports what the table gives, changes the text through it, and reports again: each
// report is one message.
NORVEL_PLUGIN_EXPORT void RunPlugin(void* table, void* frame, void* document)
{
    // The first parameter is the host's function table; every call passes api->context back to the
    // host.
    auto* api = static_cast<NorvelPluginApi*>(table);
    auto say = [api](const std::string& s) { api->show_message(api->context, s.c_str()); };
    // One message reports the version, whether size matches this build's struct, whether frame and
    // document were passed, and whether report_error is present.
    say(std::string("version ") + std::to_string(api->version) + (api->size == sizeof(NorvelPluginApi) ? " size ok" : " size wrong")
        + (frame ? " frame" : " no frame") + (document ? " document" : " no document")
        + (NORVEL_PLUGIN_HAS(api, report_error) ? " has report_error" : ""));
    // Without a document, get_text and set_text are still called and their results reported, and
    // then the plugin stops.
    if (!document) {
        say("text " + text(api, api->get_text(api->context)) + " set " +
            std::to_string(api->set_text(api->context, "x")));
        return;
    }
    say("file " + text(api, api->get_file_name(api->context)));
    say("text " + text(api, api->get_text(api->context)));
    NorvelPosition start{}, end{}, caret{};
    api->get_selection(api->context, &start, &end);
    api->get_caret(api->context, &caret);
    say("selection " + position(start) + "-" + position(end) + " caret " + position(caret));
    say("selected " + text(api, api->get_selected_text(api->context)));
    // Selects from 1:3 to 2:2 and reads the selection back, so the test sees how the host applies
    // these positions.
    api->set_selection(api->context, NorvelPosition{1, 3}, NorvelPosition{2, 2});
    say("selected " + text(api, api->get_selected_text(api->context)));
    // Replaces the selection, then reports the return code, the new caret and the whole text.
    const int replaced = api->replace_selection(api->context, "\xC3\xA9-");
    api->get_caret(api->context, &caret);
    say("replace " + std::to_string(replaced) + " caret " + position(caret) + " text " + text(api, api->get_text(api->context)));
    // An out-of-range caret; the next message shows the position the host actually set.
    api->set_caret(api->context, NorvelPosition{99, 99});
    api->get_caret(api->context, &caret);
    say("clamped caret " + position(caret));
    // An empty file name is passed to open_file and its return code is reported.
    say("bad open " + std::to_string(api->open_file(api->context, "")));
}
#elif defined(TEST_PLUGIN_THROWING)
// Reports an error through the table and then throws a C++ exception out of the entry point.
NORVEL_PLUGIN_EXPORT void RunPlugin(void* table, void*, void*)
{
    auto* api = static_cast<NorvelPluginApi*>(table);
    api->report_error(api->context, "reported before the throw");
    throw std::runtime_error("the plugin threw");
}
#elif defined(TEST_PLUGIN_COUNTING)
namespace {
// A file-scope counter that lives as long as the library stays loaded; each run shows the
// incremented value, so "run 2" means the same loaded library ran again.
int runs = 0;
}
// A library that kept its state between runs would count on.
NORVEL_PLUGIN_EXPORT void RunPlugin(void* table, void*, void*)
{
    auto* api = static_cast<NorvelPluginApi*>(table);
    api->show_message(api->context, ("run " + std::to_string(++runs)).c_str());
}
#else
// This variant exports no RunPlugin, only an unrelated symbol.
NORVEL_PLUGIN_EXPORT void SomethingElse() {}
#endif
