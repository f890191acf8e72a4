// The import driver: one job per import reads the main file (and only once it has read starts
// the new scene, when asked, so that a missing or broken file leaves the user's scene), then every
// inline file the reader queued, one file per step, and when no file is left builds the scene
// from the node tree, sets the animation range and the ambient light, and frees everything.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

class ImportSceneInterface;
class Interface;
class QvNode;
class QvProtoReader;
class QvReader;

enum ImportStepResult {
    STEP_CONTINUE = 0,
    STEP_DONE = -1,
    STEP_NO_MEMORY = 2,
    STEP_NO_FILE = 3,
    STEP_ABORTED = 4,
    STEP_MAIN_FILE_FAILED = 5,
};

class ImportJob {
public:
    ImportJob(const char* fileName, ImportSceneInterface* importInterface, Interface* mainInterface);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    int Step(int kvtCoordinates, int createPrimitives, int resetScene, int suppressPrompts);

    char* pendingInlineName = nullptr;
    int filesRead = 0;
    char* currentName = nullptr;
    Interface* mainInterface;
    ImportSceneInterface* importInterface;
    float frameRate = 30.0f;
    QvNode* rootNode = nullptr;
    QvReader* reader = nullptr;

private:
    // The reader, its PROTO machinery and every node tree, in the order the reader's author asks.
    void FreeAll();
    void ReportMissingInline(const char* name, int suppressPrompts);
    void Build(int kvtCoordinates, int createPrimitives, int resetScene, int suppressPrompts);

    bool mainHandled = false;
    bool missingInlineShown = false;
    std::unique_ptr<QvProtoReader> protos;
    std::vector<QvNode*> heldRoots;    // one reference on every root read
    std::list<std::string> fileNames;  // the names read-error messages quote, valid to the end
};

// Copies a text to the heap (delete[]); null stays null.
char* CopyText(const char* text);
