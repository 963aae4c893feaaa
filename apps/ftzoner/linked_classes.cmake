# Fails when PROGRAM holds a class that only the index setup needs: the image viewer and its
# controls, the zone model, the index template and the index-descriptor and class-validation
# records. Run as cmake -DNM=... -DPROGRAM=... -P linked_classes.cmake.
execute_process(COMMAND "${NM}" --demangle --defined-only "${PROGRAM}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${PROGRAM}")
endif()

# A program without a symbol table would pass the test below.
if(NOT symbols MATCHES "tarnel::COcrFullTextTemplate::")
  message(FATAL_ERROR "${PROGRAM} has no symbols to check")
endif()

set(index_only display::ZEPHDisplay display::SpinButton display::TiffDocument display::PageView
               CImageViewerDlg CZonePropDlg COcrIndexAdvancedDlg COcrIndex COcrIndexTemplate
               CIndexDb LmrIndexDesc LmrClassValidate)
foreach(class IN LISTS index_only)
  if(symbols MATCHES "tarnel::${class}::")
    message(SEND_ERROR "${PROGRAM} holds ${class}")
  endif()
endforeach()
