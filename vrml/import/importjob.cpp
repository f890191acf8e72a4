/*
 * Reads the VRML files of one import step by step and turns their node trees into a scene. Step
 * reads the file in currentName, attaches its root to the Inline nodes that named it and picks the
 * next queued name; when none is left it calls Build. The reader and its queues live across steps,
 * and a set pendingInlineName tells a later step from the first. Each root read is held by one
 * reference in heldRoots until FreeAll, which also deletes the reader, so no node may be used
 * after it.
 */
#include "importjob.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <zlib.h>

#include "color.h"
#include "interface.h"
#include "logsys.h"
#include "qv2nodes.h"
#include "qvbuiltins.h"
#include "qvfilenames.h"
#include "qvnode.h"
#include "qvnodefactory.h"
#include "qvnodegraph.h"
#include "qvnodenames.h"
#include "qvnodes1.h"
#include "qvproto.h"
#include "qvreader.h"
#include "qvstatements.h"
#include "readerrors.h"
#include "resload.h"
#include "scenebuilder.h"
#include "sceneimport.h"
#include "tchar.h"
#include "windows.h"

namespace {

constexpr const char* kAbortName = ":::abort:::";
constexpr const char* kSkipName = ":::skip:::";

// The built-in classes are registered once, at the first call, and the same factory then serves
// the readers of later imports.
QvNodeFactory& Factory() {
    static QvNodeFactory& factory = []() -> QvNodeFactory& {
        QvNodeFactory& f = QvNodeFactory::BuiltIn();
        RegisterBuiltInNodeClasses(f);
        return f;
    }();
    return factory;
}

// The loaded text is itself the format and gets name as its single argument, so it may hold one %s
// and no other placeholder. If the resource is missing, the name is logged alone.
void Log(DWORD type, BOOL dialog, int formatId, const char* name) {
    LogSys* log = ImportLog();
    if (!log) return;
    const char* format = LoadResText(formatId);
    const char* title = LoadResTextAlt(IDS_VRML_IMPORTER);
    log->LogEntry(type, dialog, title ? title : "", format ? format : "%s", name);
}

// Records queued while a file was read name its nodes: they go when its tree goes.
void DropRecordsAfter(CyDQueue& queue, int keep) {
    // New records sit at the back, so popping down to the old count spares those of earlier files:
    // with 2 queued before a file that adds 3, the last 3 go.
    while (queue.count > keep) {
        auto* record = static_cast<QueuedFileRecord*>(queue.PopBack());
        delete[] record->name;
        delete record;
    }
}

// A root that reaches the Inline node it would hang under makes a cycle.
bool ClosesCycle(const QueuedFileRecord& record, QvNode* root) {
    return (record.firstNode && NodeReaches(root, record.firstNode)) ||
           (record.secondNode && NodeReaches(root, record.secondNode));
}

void AttachInline(QueuedFileRecord& record, QvNode* root, int shared) {
    // A cast of a null node gives null, so a record that fills only one of its two node fields
    // attaches only there.
    if (auto* inline1 = dynamic_cast<QvWWWInline*>(record.firstNode)) inline1->AttachInlineRoot(root, shared);
    if (auto* inline2 = dynamic_cast<Qv2Inline*>(record.secondNode)) inline2->AttachInlineRoot(root, shared);
}

// Kept apart from Log because this format takes two arguments, the name and the nesting limit.
void LogTooDeep(const char* name, int suppressPrompts) {
    LogSys* log = ImportLog();
    if (!log) return;
    const char* format = LoadResText(IDS_INLINE_TOO_DEEP);
    const char* title = LoadResTextAlt(IDS_VRML_IMPORTER);
    log->LogEntry(SYSLOG_ERROR, suppressPrompts ? FALSE : TRUE, title ? title : "", format ? format : "%s %d", name,
                  SceneBuilder::kMaxNesting);
}

}  // namespace

char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

ImportJob::ImportJob(const char* fileName, ImportSceneInterface* import, Interface* main)
    : currentName(CopyText(fileName)), mainInterface(main), importInterface(import) {
    if (currentName) {
        // The list never moves its strings, so the pointer handed out here stays valid while later
        // files add their names.
        fileNames.emplace_back(currentName);
        SetImportFileName(fileNames.back().c_str());
    }
}

ImportJob::~ImportJob() {
    // The import file name points into fileNames, so it is cleared in this body, before the
    // members are destroyed.
    FreeAll();
    delete[] currentName;
    delete[] pendingInlineName;
    SetImportFileName(nullptr);
}

void ImportJob::FreeAll() {
    // The roots go before protos and the reader, and protos before the reader it was built on. A
    // job can come here twice, as after a failed main file and again in the destructor, so the
    // list is emptied and the pointers are nulled. rootNode holds no reference of its own; the one
    // in heldRoots counts for it.
    for (QvNode* root : heldRoots) root->Release();
    heldRoots.clear();
    rootNode = nullptr;
    protos.reset();
    delete reader;
    reader = nullptr;
    FreeNodeDictionaries();
}

void ImportJob::ReportMissingInline(const char* name, int suppressPrompts) {
    const char* format = LoadResText(IDS_INLINE_NOT_FOUND);
    char text[256];
    // A long name is cut to fit the 256 bytes. The finished text is later logged through "%s", so
    // a percent sign in a file name is not taken for a placeholder.
    std::snprintf(text, sizeof text, format ? format : "%s", name);
    // One box per import; the files missing after it are only logged.
    if (suppressPrompts || missingInlineShown) {
        if (LogSys* log = ImportLog()) {
            const char* title = LoadResTextAlt(IDS_VRML_IMPORTER);
            log->LogEntry(SYSLOG_WARN, FALSE, title ? title : "", "%s", text);
        }
        return;
    }
    missingInlineShown = true;
    MessageBox(mainInterface->MainWindow(), text, LoadResTextAlt(IDS_VRML_IMPORTER), MB_OK);
}

// Handles one file per call and must be called again while it returns STEP_CONTINUE. A main file
// with two different inlines takes three calls: two return STEP_CONTINUE, and the third reads the
// last inline, builds the scene and returns STEP_DONE.
int ImportJob::Step(int kvtCoordinates, int createPrimitives, int resetScene, int suppressPrompts) {
    if (!currentName) return STEP_NO_FILE;
    bool skipped = false;
    // The marker names are the host's, given as the main file's name; an inline's name is a file.
    if (!mainHandled && std::strcmp(currentName, kSkipName) == 0) {
        skipped = true;
    } else if (!mainHandled && std::strcmp(currentName, kAbortName) == 0) {
        FreeAll();
        delete[] pendingInlineName;
        pendingInlineName = nullptr;
        return STEP_ABORTED;
    } else {
        // A missing file ends the import only while nothing has been read. A missing inline is
        // reported and still goes through the loop below, which marks its records done; otherwise
        // it would be picked again.
        if (GetFileAttributes(currentName) == INVALID_FILE_ATTRIBUTES) {
            if (filesRead == 0) return STEP_NO_FILE;
            ReportMissingInline(currentName, suppressPrompts);
            skipped = true;
        }
    }

    // No pending name means the first step, which makes the reader. In later steps the name serves
    // only as that sign and is freed, and the same reader goes on with its queues.
    if (!pendingInlineName) {
        reader = new (std::nothrow) QvReader(importInterface, mainInterface);
        if (!reader) return STEP_NO_MEMORY;
        reader->SetNodeFactory(&Factory());
        protos.reset(new (std::nothrow) QvProtoReader(*reader));
    } else {
        delete[] pendingInlineName;
        pendingInlineName = nullptr;
    }

    // The body runs once per call: it either returns with the next name in currentName or leaves
    // it null, which ends the loop and leads to Build.
    while (currentName) {
        const bool mainFile = !mainHandled;
        QvNode* root = nullptr;
        bool read = false;
        if (!skipped) {
            // zlib reads plain and gzip-compressed files alike through this stream. The descriptor
            // belongs to it once gzdopen succeeds and is closed by gzclose; only after a failed
            // gzdopen is it closed here.
            const int descriptor = _topen(currentName, _O_RDONLY | _O_BINARY);
            gzFile stream = descriptor < 0 ? nullptr : gzdopen(descriptor, "rb");
            if (!stream && descriptor >= 0) _close(descriptor);
            if (!stream && mainFile) {
                FreeAll();
                return STEP_NO_FILE;
            }
            if (stream) {
                // The reader gets the list's copy of the name because currentName is freed further
                // down, while the reader lives on.
                fileNames.emplace_back(currentName);
                SetImportFileName(fileNames.back().c_str());
                reader->SetInput(stream);
                reader->currentFileName = fileNames.back().c_str();
                // These counts mark where this file's own records begin, so that a failed read can
                // take back just those.
                const int inlinesBefore = reader->inlineQueue.count;
                const int texturesBefore = reader->textureQueue.count;
                const int ok = ReadVrmlFile(*reader, root);
                if (ok && root) {
                    Log(SYSLOG_INFO, FALSE, IDS_READ_OK, currentName);
                    // This reference keeps the tree alive until FreeAll, whether or not an Inline
                    // node takes it.
                    root->AddRef();
                    heldRoots.push_back(root);
                    read = true;
                } else if (ok) {
                    Log(SYSLOG_WARN, suppressPrompts ? FALSE : TRUE, IDS_NO_NODES, currentName);
                } else {
                    Log(SYSLOG_ERROR, suppressPrompts ? FALSE : TRUE, IDS_READ_FAILED, currentName);
                    // The failed tree never got a reference, so it is destroyed directly instead
                    // of being released.
                    DestroyUnowned(root);
                    root = nullptr;
                    // Nothing may point into the destroyed tree: the files it queued go too.
                    DropRecordsAfter(reader->inlineQueue, inlinesBefore);
                    DropRecordsAfter(reader->textureQueue, texturesBefore);
                    if (mainFile) {
                        // The stream is closed and detached first, because FreeAll deletes the
                        // reader.
                        gzclose(stream);
                        reader->SetInput(nullptr);
                        FreeAll();
                        return STEP_MAIN_FILE_FAILED;
                    }
                }
                ++filesRead;
                gzclose(stream);
                reader->SetInput(nullptr);
            }
        }
        delete[] currentName;
        currentName = nullptr;
        reader->ResolveRoutes();
        reader->navigationTaken = 1;

        if (mainFile) {
            mainHandled = true;
            // Null when the file had no nodes; Build then converts nothing but still sets the
            // ambient light.
            rootNode = root;
            // Only a main file that read replaces the user's scene.
            if (resetScene) importInterface->StartNewScene();
            reader->currentInlineName = nullptr;
        } else {
            QueuedFileRecord* current = nullptr;
            // The first record not done is the one the previous step chose: the search at the end
            // of the loop goes in the same order and marks the too deep ones done before it picks.
            for (CyDQueueLink* link = reader->inlineQueue.front; link && !current; link = link->next)
                if (!static_cast<QueuedFileRecord*>(link->item)->done)
                    current = static_cast<QueuedFileRecord*>(link->item);
            if (current) {
                const std::string name = current->name ? current->name : "";
                reader->takenFiles.insert(FileKey(name.c_str()));
                bool first = true;
                // One reading serves every record of the same name. Of three Inline nodes naming
                // one file, the first gets the root with shared 0, the other two with 1. A record
                // that would close a cycle gets no root and does not count as the first.
                for (CyDQueueLink* link = reader->inlineQueue.front; link; link = link->next) {
                    auto* record = static_cast<QueuedFileRecord*>(link->item);
                    if (!NamesEqual(record->name, name.c_str())) continue;
                    if (read && ClosesCycle(*record, root)) {
                        Log(SYSLOG_ERROR, suppressPrompts ? FALSE : TRUE, IDS_INLINE_CYCLE, record->name);
                    } else if (read) {
                        AttachInline(*record, root, first ? 0 : 1);
                        first = false;
                    }
                    // Set whether or not a root was attached, so a file that is missing or failed
                    // is not tried again.
                    record->done = 1;
                }
            }
        }

        for (CyDQueueLink* link = reader->inlineQueue.front; link; link = link->next) {
            auto* record = static_cast<QueuedFileRecord*>(link->item);
            if (record->done) continue;
            if (record->depth > SceneBuilder::kMaxNesting) {
                LogTooDeep(record->name, suppressPrompts);
                record->done = 1;
                continue;
            }
            reader->fileDepth = record->depth;
            // Two copies are needed because each is freed at its own time: this one when the next
            // step starts, currentName once its file is read.
            pendingInlineName = CopyText(record->name);
            reader->currentInlineName = record->name;
            currentName = CopyText(record->name);
            return STEP_CONTINUE;
        }
        skipped = false;
    }

    Build(kvtCoordinates, createPrimitives, resetScene, suppressPrompts);
    return STEP_DONE;
}

void ImportJob::Build(int kvtCoordinates, int createPrimitives, int resetScene, int suppressPrompts) {
    const int nodeFlags = reader->nodeFlags;
    const int frameCount = reader->frameCount;
    // A rate of 0 (or less, or not a number) would divide the range by zero: the default stands.
    if (reader->frameRate > 0.0f && std::isfinite(reader->frameRate)) frameRate = reader->frameRate;
    const double avatarHalfSize = reader->avatarHalfSize;
    const double visibilityLimit = reader->visibilityLimit;

    Interval range = mainInterface->GetAnimRange();
    // The last frame's time at 4800 ticks a second: 101 frames at 30 a second give 100 * 4800 / 30
    // = 16000. With one frame or none the result is 0 or less, and the range stays as it is. A
    // huge count is held at the largest int.
    const double ticks = (double(frameCount) - 1.0) * 4800.0 / frameRate;
    const int end = ticks >= 0x7FFFFFFF ? 0x7FFFFFFF : ticks <= 0 ? 0 : static_cast<int>(ticks);
    if (end > 0) {
        const bool same = range.Start() == 0 && range.End() == end;
        // The user is asked only when the scene is kept, prompts are allowed and the new range
        // differs from the present one.
        bool change = resetScene || suppressPrompts || same;
        if (!change) {
            const char* question = LoadResText(IDS_CHANGE_ANIMATION);
            std::string text = question ? question : "";
            change = MessageBox(mainInterface->MainWindow(), text.c_str(), LoadResTextAlt(IDS_VRML_IMPORTER),
                                MB_YESNO) == IDYES;
        }
        if (change) mainInterface->SetAnimRange(Interval(0, end));
    }

    {
        // The block ends the builder's life before ReportNodeReferences runs.
        SceneBuilder builder(importInterface, mainInterface);
        builder.frameRate = frameRate;
        builder.avatarHalfSize = avatarHalfSize;
        builder.visibilityLimit = visibilityLimit;
        builder.suppressPrompts = suppressPrompts;
        if (rootNode) {
            builder.createPrimitives = createPrimitives;
            // A quarter turn about X, in radians, brings Y, the up axis of VRML, onto the Z axis.
            if (kvtCoordinates) builder.PushRootTransform(1.0, CyVec3(1, 0, 0), 1.5707963267948966, CyVec3(0, 0, 0));
            // Saved after the root transform is pushed, so each restore keeps that transform and
            // only the pop at the end takes it off.
            const std::vector<BuilderElement*> start = builder.SaveStacks();
            // When the reader set flags, the tree is converted twice: first to measure, which
            // makes no lights or cameras, then to build. Without flags one building pass is
            // enough.
            if (nodeFlags) {
                builder.measuring = 1;
                builder.StartPass();
                builder.Convert(rootNode);
                builder.FinishMeasuring(nodeFlags);
                // The building pass starts from the state the measuring pass started from.
                builder.RestoreStacks(start);
                // A count left over from measuring would make the building pass leave out lights.
                builder.suppressed = 0;
            }
            builder.measuring = 0;
            builder.StartPass();
            builder.Convert(rootNode);
            // What the file left at the top level names its nodes; the root transform is ours.
            builder.RestoreStacks(start);
            if (kvtCoordinates) builder.PopElement(TRANSFORMATION_ELEMENT);
        }
        importInterface->SetAmbientLight(0, Color(0.6f, 0.6f, 0.6f));
        // The trees and the reader are freed before smoothing, so SmoothMeshes must work without
        // any VRML node.
        FreeAll();
        builder.SmoothMeshes();
    }
    ReportNodeReferences();
}
