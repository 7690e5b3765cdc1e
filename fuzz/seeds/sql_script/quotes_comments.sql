insert into t values ('a;b', "c;d"); -- note; here
/* block; comment */ select 1;
;;
select 'it''s';
