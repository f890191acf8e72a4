// Resource ids of the render settings: dialog 3047 with its notices 753 and 754, the parameters
// page 4106 with its size editor 755 and the lock button's image list 751, the panel pages 750 and
// 4102, and their texts. Control ids are the dialogs' own.
#pragma once

// These numbers have to agree with the resource script that defines the dialogs, since Windows
// finds a dialog by its number alone. Changing one here without the other makes the lookup fail or
// open a different dialog.
#define DialogPanel 750
#define DialogTextPage 4102
#define DialogNoCamera 753
#define DialogNarrowFov 754
#define DialogSizeEditor 755
#define DialogSettings 3047
#define DialogParamsPage 4106
// Bitmaps and dialogs are looked up by type as well as number, yet 751 is kept apart from the
// dialog ids around it.
#define BitmapLockImages 751

// Panel page 750.
#define ControlRender 3001
// A control id needs to be unique only within its own dialog, but no two controls in this header
// share one, so a number identifies its dialog too.
#define ControlHelp 3057

// Settings dialog 3047 and its notices.
#define ControlNoticeCheck 3002
// The notices take 3002 and 3003, directly below the size editor's 3004 to 3007; the settings
// dialog itself starts at 3048.
#define ControlNoticeRender 3003
#define ControlAccept 3048
#define ControlDraftRollup 3049
#define ControlRenderNow 3050
#define ControlProductionRollup 3051
#define ControlCameras 3052
#define ControlCamerasLabel 3053
#define ControlCancel 3054
#define ControlUseDraft 3055
#define ControlUseProduction 3056

// Size editor 755.
#define ControlSizeWidthEdit 3004
#define ControlSizeWidthSpin 3005
#define ControlSizeHeightEdit 3006
#define ControlSizeHeightSpin 3007

// Parameters page 4106.
#define ControlTimeSingle 4010
#define ControlTimeSegment 4011
#define ControlTimeRange 4012
#define ControlTimeList 4013
#define ControlSegmentText 4014
#define ControlNthEdit 4024
#define ControlNthSpin 4025
#define ControlNumberEdit 4026
#define ControlNumberSpin 4027
#define ControlStartEdit 4028
#define ControlStartSpin 4029
#define ControlEndEdit 4030
#define ControlEndSpin 4031
#define ControlWidthEdit 4033
#define ControlWidthSpin 4034
#define ControlHeightEdit 4035
#define ControlHeightSpin 4036
// Fixed and custom ids alternate, so preset n has 4035 + 2n and 4036 + 2n: preset 2 is 4039 and
// 4040.
#define ControlPresetFixed1 4037
#define ControlPresetCustom1 4038
#define ControlPresetFixed2 4039
#define ControlPresetCustom2 4040
#define ControlPresetFixed3 4041
#define ControlPresetCustom3 4042
#define ControlAspectEdit 4043
#define ControlAspectSpin 4044
#define ControlSecondEdit 4045
#define ControlSecondSpin 4046
#define ControlLock 4047
// The digits in these five names do not follow the ids: 4048 to 4052 stand for 2, 5, 4, 6, 3. An
// id cannot be computed from its digit.
#define ControlFlag2 4048
#define ControlFlag5 4049
#define ControlFlag4 4050
#define ControlFlag6 4051
#define ControlFlag3 4052
#define ControlFormatBmp 4053
#define ControlFormatJpeg 4054
#define ControlFormatThird 4055
#define ControlSaveOutput 4056
#define ControlAlwaysOff 4057
#define ControlQualityBar 4060
#define ControlQualityBarReversed 4061
#define ControlQualityEdit 4062
#define ControlQualitySpin 4063
#define ControlLockedAspect 4064
#define ControlSecondOutput 4066
// The two ends span six ids, 4069 to 4074. The four between them have no name here, so a new
// control on this page should not take one by mistake.
#define ControlJpegFirst 4069
#define ControlJpegLast 4074
#define ControlFrameList 4077
#define ControlBrowse 4078
#define ControlSecondOutputButton 4079
#define ControlShowResult 4083
#define ControlOutputName 4084
#define ControlSecondOutputName 4085

// Texts.
#define StringPageTitle 704
// The text ids interleave with those of PanoramaStrings.h and PreviewResources.h, for example 780
// here and 781 there, so check all three headers before adding one.
#define StringSettingsIni 706
#define StringSettingsNoInterface 708
#define StringSettingsSection 712
#define StringNoCameraPrompt 713
#define StringBadFrameList 728
#define StringBadFrameListCaption 729
#define StringNoOutputCaption 741
#define StringNoOutput 742
#define StringFilterPanorama 765
#define StringFilterPanoramaPattern 766
#define StringFilterAll 769
#define StringFilterAllPattern 770
#define StringBrowseTitle 771
#define StringBrowseExtension 772
#define StringBrowseDefaultName 773
#define StringSegmentFormat 780
#define StringHelpIni 789
#define StringHelpFailed 790
#define StringHelpFailedCaption 791
#define StringHelpSection 792
#define StringHelpKey 793
#define StringHelpFile 794
