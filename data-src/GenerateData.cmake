# Generates the whole bundled data set below ROOT from the sources in this folder, then packs
# it: ROOT/data and ROOT/xml, ROOT/main.pak and ROOT/xml.pak. The folders are made anew, so no
# file of an earlier recipe lingers; every file gets one fixed time before packing, so two runs
# over the same sources give archives of the same bytes.
#
# cmake -DROOT=... -Dfontgen=... -Dsfxgen=... -Dmusicgen=... -Ddatagen=... -Da3dgen=... -Dpakbuild=... (the
#       tools' paths) -DFACES=<DejaVu folder> -DLICENCE=<DejaVu copyright file> -P GenerateData.cmake
set(SRC ${CMAKE_CURRENT_LIST_DIR})
set(FRAGMENTS ${ROOT}/data-fragments)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    list(GET ARGN 0 tool)
    message(FATAL_ERROR "${tool} failed")
  endif()
endfunction()

file(REMOVE_RECURSE ${ROOT}/data ${ROOT}/xml ${FRAGMENTS})
run(${fontgen} ${SRC}/fonts/fonts.txt ${FACES} ${ROOT}/data/fonts ${FRAGMENTS})
file(COPY_FILE ${LICENCE} ${ROOT}/data/fonts/dejavu_licence.txt)
run(${sfxgen} ${SRC}/sounds/sounds.txt ${ROOT}/data/sounds ${FRAGMENTS})
run(${musicgen} ${SRC}/music/music.txt ${ROOT}/data)
run(${datagen} images ${SRC}/images/images.txt ${ROOT}/data ${FRAGMENTS})
run(${a3dgen} ${SRC}/a3d/scenes.txt ${ROOT}/data)
foreach(manifest resource resource_en)
  run(${datagen} manifest ${SRC}/xml/${manifest}.xml ${ROOT}/xml/${manifest}.xml ${FRAGMENTS})
endforeach()
foreach(document language_id.xml publisher.xml properties.xml properties_en.xml common_skin.xml en/skin_en.xml
                 en/en.xml locations/location_1.xml locations/items.xml locations/skills.xml)
  configure_file(${SRC}/xml/${document} ${ROOT}/xml/${document} COPYONLY)
endforeach()
file(REMOVE_RECURSE ${FRAGMENTS})

foreach(folder data xml)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*)
  run(touch -h -d @1262304000 ${files})
endforeach()
run(${pakbuild} ${ROOT}/main.pak ${ROOT} data)
run(${pakbuild} ${ROOT}/xml.pak ${ROOT} xml)
