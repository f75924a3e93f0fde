/* Norvel plugin interface: what a plugin library exports and the functions Norvel offers it.
 *
 * A plugin is a shared library (".so") in the "extensions/plugins" folder of Norvel's
 * program folder or of the user's settings folder ($XDG_CONFIG_HOME/Norvel). Norvel lists
 * it under Service > Run plugin; running that command loads the library, calls its
 * RunPlugin once on the user-interface thread, waits for it to return and unloads the
 * library again. Nothing a plugin keeps in static storage survives from one run to the next.
 *
 * What a plugin may rely on:
 * - The table's first two fields, `size` and `version`, keep their place in every future
 *   version. Later versions only append functions, so a plugin built against version N
 *   works with any Norvel whose table has `version` >= N. Before calling a function added
 *   after version 1, check NORVEL_PLUGIN_HAS(api, function).
 * - The table and its functions are valid only during RunPlugin and only on the thread
 *   that called it. Calls at any other time or from another thread fail (NORVEL_FAILED or
 *   NULL).
 * - Texts are UTF-8 and NUL-terminated. A UTF-8 document's bytes are handed over exactly
 *   as they are (also bytes that are not valid UTF-8); a document in a single-byte code
 *   page is converted, and text given back is converted to it (characters it lacks become
 *   "?").
 * - Texts returned by the functions belong to the plugin once returned; release each with
 *   api->free_text (never with free()).
 * - Positions are 1-based: `line` counts lines, `column` counts the bytes of the line's
 *   UTF-8 text (column 1 is before the first byte). Positions past the text are clamped.
 * - The functions act on the active document at the time of the call. With no document
 *   open, RunPlugin's third argument is NULL and the document functions return
 *   NORVEL_NO_DOCUMENT (or NULL).
 * - Every change a plugin makes to the text is one undo step that the user can undo, and
 *   marks the document modified.
 * - No C++ exception ever leaves a table function. An exception a C++ plugin lets escape
 *   from RunPlugin is caught, the library is unloaded, and its message is shown; the same
 *   happens with a message given to api->report_error.
 */
#ifndef NORVEL_PLUGIN_H
#define NORVEL_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NORVEL_PLUGIN_API_VERSION 1

/* Results of the functions that return int. */
#define NORVEL_OK 0
#define NORVEL_NO_DOCUMENT 1   /* no document is open */
#define NORVEL_READ_ONLY 2     /* the document is read-only: nothing was changed */
#define NORVEL_FAILED 3        /* a bad argument, a call outside RunPlugin, or an error */

typedef struct NorvelPosition {
    int32_t line;
    int32_t column;
} NorvelPosition;

typedef struct NorvelPluginApi {
    /* sizeof(NorvelPluginApi) as Norvel built it, and the NORVEL_PLUGIN_API_VERSION it implements. */
    uint32_t size;
    uint32_t version;
    /* Passed back as the first argument of every function. */
    void* context;

    /* Releases a text returned by any function; NULL is allowed. */
    void (*free_text)(void* context, char* text);

    /* The whole text of the active document, lines separated by "\n"; NULL without one. */
    char* (*get_text)(void* context);
    /* Replaces the whole text ("\r\n", "\r" and "\n" all break lines). */
    int (*set_text)(void* context, const char* text);

    /* The selected text ("" without a selection); NULL without a document. */
    char* (*get_selected_text)(void* context);
    /* Replaces the selection, or inserts at the caret without one; the caret ends after the text. */
    int (*replace_selection)(void* context, const char* text);
    /* The selection's start and end (equal to the caret without a selection). */
    int (*get_selection)(void* context, NorvelPosition* start, NorvelPosition* end);
    /* Selects from start to end; the caret goes to end. */
    int (*set_selection)(void* context, NorvelPosition start, NorvelPosition end);

    int (*get_caret)(void* context, NorvelPosition* caret);
    /* Moves the caret and removes the selection. */
    int (*set_caret)(void* context, NorvelPosition caret);

    /* Opens a file in a new document window, which becomes the active document. */
    int (*open_file)(void* context, const char* path);
    /* The active document's full path, or "Untitled" for one never saved; NULL without one. */
    char* (*get_file_name)(void* context);

    /* Shows a message box titled "Norvel" and waits for the user to close it. */
    void (*show_message)(void* context, const char* text);
    /* Records an error; Norvel shows it once the plugin has returned and been unloaded. */
    void (*report_error)(void* context, const char* text);
} NorvelPluginApi;

/* Whether the table offers a function (added in some version): it lies within `size`. */
#define NORVEL_PLUGIN_HAS(api, function) \
    ((api)->size >= offsetof(NorvelPluginApi, function) + sizeof((api)->function) && (api)->function != NULL)

/* Declares the entry point with C linkage and default visibility:
 *   NORVEL_PLUGIN_EXPORT void RunPlugin(void* api, void* frame, void* document) { ... } */
#if defined(__GNUC__)
#define NORVEL_PLUGIN_VISIBLE __attribute__((visibility("default")))
#else
#define NORVEL_PLUGIN_VISIBLE
#endif
#ifdef __cplusplus
#define NORVEL_PLUGIN_EXPORT extern "C" NORVEL_PLUGIN_VISIBLE
#else
#define NORVEL_PLUGIN_EXPORT NORVEL_PLUGIN_VISIBLE
#endif

/* The entry point every plugin exports:
 *   api      the function table above (a NorvelPluginApi*);
 *   frame    an opaque handle of Norvel's main window, never NULL; do not dereference it;
 *   document an opaque handle of the active document, or NULL when no document is open;
 *            do not dereference it. */
typedef void (*NorvelRunPluginFunction)(void* api, void* frame, void* document);

#ifdef __cplusplus
}
#endif

#endif /* NORVEL_PLUGIN_H */
