/* An example plugin: removes the blanks and tabs at the ends of the active document's lines.
 *
 * It reads the whole text, writes it back once (one undo step) when something changed,
 * puts the caret back on its line, and says how many blanks it removed from which file. */
#include "NorvelPlugin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

NORVEL_PLUGIN_EXPORT void RunPlugin(void* table, void* frame, void* document)
{
    NorvelPluginApi* api = (NorvelPluginApi*)table;
    (void)frame;
    if (api->version < 1 || api->size < offsetof(NorvelPluginApi, report_error) + sizeof(api->report_error))
        return;
    if (!document) {
        api->show_message(api->context, "Trim trailing blanks: there is no document to trim.");
        return;
    }
    char* text = api->get_text(api->context);
    if (!text) {
        api->report_error(api->context, "Trim trailing blanks: the text could not be read.");
        return;
    }
    size_t length = strlen(text);
    char* out = (char*)malloc(length + 1);
    if (!out) {
        api->free_text(api->context, text);
        api->report_error(api->context, "Trim trailing blanks: out of memory.");
        return;
    }
    size_t removed = 0, written = 0, lineStart = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\n')
            continue;
        size_t end = i;
        while (end > lineStart && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        removed += i - end;
        memcpy(out + written, text + lineStart, end - lineStart);
        written += end - lineStart;
        if (i < length)
            out[written++] = '\n';
        lineStart = i + 1;
    }
    out[written] = '\0';
    api->free_text(api->context, text);

    char* name = api->get_file_name(api->context);
    char message[1024];
    if (removed > 0) {
        NorvelPosition caret;
        api->get_caret(api->context, &caret);
        if (api->set_text(api->context, out) == NORVEL_OK) {
            api->set_caret(api->context, caret);   /* clamped to the shortened line */
            snprintf(message, sizeof message, "Removed %zu trailing blanks from %s.", removed, name ? name : "");
        } else {
            snprintf(message, sizeof message, "%s is read-only: nothing was removed.", name ? name : "");
        }
    } else {
        snprintf(message, sizeof message, "%s has no trailing blanks.", name ? name : "");
    }
    api->free_text(api->context, name);
    free(out);
    api->show_message(api->context, message);
}
