# Captions that must not compile: each snippet names the CaptionError_ template the
# compiler's message must show.
paycalc_compile_fail(caption_compile_fail ${CMAKE_CURRENT_LIST_DIR}/compile_fail)
