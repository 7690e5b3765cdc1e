DEFINE schema = public
DEFINE tab="my table" other=1
select * from &&schema..&&tab where x = &v and y = '&notme' -- &comment
/* &block */ select &&other;
