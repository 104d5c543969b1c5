// The copy of objects between the open resource file and another resource file: the one
// entry point through which the export and import flows (exchange_flow.hpp) reach it when
// the file chosen is no text file.
//
// The flow calls it in three steps: BEGIN with the other file's path when that file was
// chosen (export: it opens or creates the target; import: it opens the source, hands it
// to the storage service and prepares what the kind needs); OBJECT once per chosen name;
// END when the choice is over (export: commit and close; import: the destination back to
// the storage service). Failures are reported where the copy meets them: a file that
// cannot be opened to the service that named it, an object that cannot be copied to the
// storage service.
//
// Sources: resource_copy.cpp.
#pragma once

#include "editors/exchange/exchange_flow.hpp"

enum TWB_COPY_STEP : int
{
    TWB_COPY_BEGIN,
    TWB_COPY_OBJECT,
    TWB_COPY_END
};

struct TWB_COPY_REQUEST
{
    TWB_COPY_STEP step;
    bool exporting;                   // export: open file -> other; import: other -> open file
    const TWB_EXCHANGE_EDITOR *editor; // the kind and the editor's partners
    TRV_STORAGE *openFile;            // the open resource file when the flow began
    const TRV_ICHAR *name;            // BEGIN: the other file's path; OBJECT: the object's name
    const UI_EVENT *answer;           // OBJECT: the dialog's answer (its confirmation)
};

// BEGIN: the event code, or -1 when the other file failed (the copy reported it).
// OBJECT: the answer's code, -1 (reported) or 0 (skipped) when it stopped early. END:
// the code, or -1 when the other file could not be written (reported).
EVENT_TYPE TWB_CopyResources(const TWB_COPY_REQUEST &request);
