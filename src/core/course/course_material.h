#pragma once
// A course made from an imported table: every character and phrase of the
// table once, with the code a learner should type for it (its shortest in
// the tables), most frequent first; and a course made anew from a table
// imported again, keeping the learner's progress.

#include <string>

#include "core/course/course_item.h"
#include "core/tables/source_table.h"
#include "core/tables/table_import.h"

namespace kt {

// The course of a table: the texts of the imported tables, each with its
// shortest code, ranked by the source's frequency (its highest over the
// text's entries) where the source has one, else by the source's order.
Course BuildCourse(const SourceTable& source, const ImportedTables& tables, std::string name, std::string path);

// The course built from a table imported again, with stored's progress: an
// item whose text and code are unchanged keeps its id and state; the items
// that left the table are kept after the others, retired with their
// progress; new items get new ids.
Course MergeCourse(Course built, const Course& stored);

}  // namespace kt
