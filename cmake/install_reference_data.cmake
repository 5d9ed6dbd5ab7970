# Part of `cmake --install`: runs the installed batch program once on a
# sample, with none of the configuration variables set, so that it builds the
# reference nucleotides into the installed data tree. Needs SW_BINDIR, SW_TREE
# (install folders, relative to the prefix or absolute) and SW_RUN_DIR (a
# scratch folder).
foreach(dir SW_BINDIR SW_TREE)
  if(IS_ABSOLUTE "${${dir}}")
    set(${dir} "$ENV{DESTDIR}${${dir}}")
  else()
    set(${dir} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SW_RUN_DIR}")
file(MAKE_DIRECTORY "${SW_RUN_DIR}")
message(STATUS "Building the reference nucleotides: ${SW_TREE}/data")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=KEL_RNA_ROOT --unset=KEL_RNA_CONTEXT --unset=TINKER_DIR
    --unset=SAMPLE_DIR "${SW_BINDIR}/strandweave_batch" "${SW_TREE}/samples/BPLfiles/hairpin.bpl"
  WORKING_DIRECTORY "${SW_RUN_DIR}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
file(REMOVE_RECURSE "${SW_RUN_DIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The installed strandweave_batch failed on a sample (${rc}):\n${err}")
endif()
