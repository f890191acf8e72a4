// String ids of the deliverable. The plug-in module holds 248 to 250, which it needs before its
// resource module is loaded; every other text lives in the resource module vistacastres.
#pragma once

#define StringResourceModuleName 248
#define StringLoadFailure 249
#define StringLoadFailureCaption 250

#define StringTextPageTitle 702
#define StringCategory 703
#define StringDefaultFrameList 705
#define StringRendParamsIncomplete 707
#define StringParamsNoInterface 709
#define StringSeamStatus 721
#define StringOutputExists 733
#define StringOutputExistsCaption 734
#define StringForeignSettings 738
#define StringOutputFolderCaption 743
#define StringOutputFolderMissing 744
#define StringOutputNameTooLong 795
#define StringFrameItemSeparator 781
#define StringFrameRangeSeparator 782
#define StringDescription 4200
#define StringClassName 4201
