#include "JpegGlue.h"

#include "TraceNotice.h"

namespace {

// Per thread: the render thread and the interface thread may both be decoding.
thread_local char errorText[JMSG_LENGTH_MAX];

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    info->err->format_message(info, errorText);
    throw static_cast<const char*>(errorText);
}

// Warnings (level -1) are counted, for the decoder to refuse damaged data; trace messages are
// dropped.
void JpegEmitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

void JpegOutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    SendTraceLine(text);
}

}  // namespace

void InstallJpegErrors(jpeg_error_mgr* errors)
{
    jpeg_std_error(errors);
    errors->error_exit = JpegErrorExit;
    errors->emit_message = JpegEmitMessage;
    errors->output_message = JpegOutputMessage;
}
