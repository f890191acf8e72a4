// Resources of the progress dialog, its information page and the render command, in the
// resource module.
#pragma once

// Numbers the dialogs, strings and controls that code looks up in the resource module, so each
// value must agree with the one built into that module. Dialogs and strings can share the 700s
// because Windows keeps the two resource types apart.
#define DialogProgress 756
#define DialogProgressInfo 757

#define StringNo 714
#define StringYes 715
#define StringProgressSection 716
#define StringProgressNoInterface 717
#define StringInfoPageTitle 718
#define StringPause 719
#define StringResume 720
#define StringFaceFront 722
#define StringFaceBack 723
#define StringFaceTop 724
#define StringFaceBottom 725
#define StringFaceLeft 726
#define StringFaceRight 727
#define StringFaceBitmapTitle 730
#define StringWritingStatus 739
#define StringShowingStatus 740
#define StringWriteFailed 796
#define StringWriteFailedCaption 797

// The numbers do not run in step with the names: IdcFlag1 + 3 is 3025, which is IdcFlag5, while
// IdcFlag4 is 3034. Use the names rather than computing one flag from another.
#define IdcAbort 3008
#define IdcPause 3009
#define IdcRollup 3010
#define IdcStepBar 3011
#define IdcTotalBar 3012
#define IdcStatus 3013
#define IdcCamera 3014
#define IdcPhase 3015
#define IdcRangeEnd 3016
#define IdcEveryNth 3017
#define IdcWidth 3018
#define IdcHeight 3019
#define IdcPixelAspect 3020
#define IdcImageAspect 3021
#define IdcFlag1 3022
#define IdcFlag2 3023
#define IdcFlag3 3024
#define IdcFlag5 3025
#define IdcFlag6 3026
#define IdcOutput 3027
#define IdcSerial 3028
#define IdcLastFrameTime 3029
#define IdcFlag4 3034
#define IdcGamma 3033
#define IdcGammaDither 3035
#define IdcRangeStart 3040
#define IdcFrameNumber 3041
#define IdcFramesStarted 3042
#define IdcFrameTotal 3043
#define IdcElapsed 3044
#define IdcRemaining 3045
